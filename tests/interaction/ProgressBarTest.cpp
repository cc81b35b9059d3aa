// A progress bar run inside a routine, frame by frame: one step per 0.01 s wait, so at 60 frames
// a second one step each frame.

#include "interaction/ProgressBar.h"
#include "engine/registry.h"
#include "support/Harness.h"

namespace qm::test {
namespace {

// Runs the bar when asked and notes when the routine goes on past it.
class Filler : public Component {
public:
    Ref<GameObject> Bar, Fill;
    bool done = false;
    static void Describe(Describer<Filler>& d) {
        d.Field("Bar", &Filler::Bar).Field("Fill", &Filler::Fill).Handler("Run", &Filler::Run);
    }
    void Run() { StartCoroutine(Coroutine()); }

private:
    Routine Coroutine() {
        for (auto wait : RunProgressBar(Bar, Fill)) co_await wait;
        done = true;
    }
};

class ProgressBarTest : public HarnessTest {
protected:
    void SetUp() override {
        RegisterEngine(registry);
        registry.Add<Filler>("Filler");
    }
    void BootBar(const char* fill) {
        WriteScene("Title", std::string(R"({"objects": [
          {"name": "Bar", "active": false, "children": [{"name": "Level", "rect": {"pos": [-100, 0], "size": [0, 10]}}]},
          {"name": "Rules", "components": [{"type": "Filler", "Bar": "Bar", "Fill": ")") + fill + R"("}]}]})");
        Boot("Title");
    }
    Filler& Rules() const { return *First<Filler>(); }
};

TEST_F(ProgressBarTest, TheBarShowsRunsFullStepByStepAndHides) {
    BootBar("Bar/Level");
    Call("Filler", "Run");
    GameObject& bar = *Named("Bar");
    GameObject& level = *Named("Level");
    struct Row {
        int frames;  // since the run began
        bool shown;
        float width, x;
    } rows[] = {{0, true, 0, -100}, {1, true, 2, -99}, {50, true, 100, -50}, {100, true, 200, 0}, {101, false, 200, 0}};
    int played = 0;
    for (auto& r : rows) {
        Frames(r.frames - played);
        played = r.frames;
        SCOPED_TRACE(r.frames);
        EXPECT_EQ(bar.ActiveSelf(), r.shown);
        EXPECT_FLOAT_EQ(level.rect.sizeDelta.x, r.width);
        EXPECT_FLOAT_EQ(level.AnchoredPosition().x, r.x);
        EXPECT_EQ(Rules().done, !r.shown) << "the routine goes on once the bar is gone";
    }
}

TEST_F(ProgressBarTest, AnEmptyFillEndsTheRoutineWithTheBarLeftAsItStood) {
    BootBar("Nowhere");
    Call("Filler", "Run");
    Frames(120);
    EXPECT_TRUE(Named("Bar")->ActiveSelf());
    EXPECT_FALSE(Rules().done);
}

}  // namespace
}  // namespace qm::test
