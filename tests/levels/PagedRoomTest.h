#pragma once
#include "interaction/PageSwiper.h"
#include "RoomTest.h"

namespace qm::test {

// A room of several screens: its page strip's report, raised as the strip raises it.
class PagedRoomTest : public RoomTest {
protected:
    using RoomTest::RoomTest;
    void Report(int page) { PageSwiper::TriggerPageChanged.Raise(page); }
};

}  // namespace qm::test
