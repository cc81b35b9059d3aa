#pragma once
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace qm {

// A progress bar running full, inside a routine of its own level:
//
//     for (auto wait : RunProgressBar(WaterProgressBar, WaterProgressBarLevel)) co_await wait;
//
// The bar shows with the first step. Each of the 101 steps sets the fill to 2 * i units wide, its
// left edge kept at x = -100, and is followed by a wait of 0.01 s; after the last wait the bar
// hides. An empty bar or fill ends the routine at the step that needs it, as any empty
// reference does, and a routine that stops half way leaves the bar as it stood.
class RunProgressBar {
public:
    static constexpr int kSteps = 101;
    static constexpr double kStepSeconds = 0.01;

    RunProgressBar(Ref<GameObject> bar, Ref<GameObject> fill) : bar(std::move(bar)), fill(std::move(fill)) {}

    struct End {};
    class Step {
    public:
        WaitAwaiter operator*() const { return Wait::seconds(kStepSeconds); }
        Step& operator++() {
            if (++i < kSteps) run->Fill(i);
            else run->bar->SetActive(false);
            return *this;
        }
        bool operator==(End) const { return i >= kSteps; }

    private:
        friend class RunProgressBar;
        explicit Step(RunProgressBar& r) : run(&r) {}
        RunProgressBar* run;
        int i = 0;
    };

    Step begin() {
        bar->SetActive(true);
        Fill(0);
        return Step(*this);
    }
    End end() const { return {}; }

private:
    void Fill(int i) {
        fill->rect.sizeDelta = {2.0f * i, 10};
        fill->SetAnchoredPosition({i - 100.0f, 0});
    }

    Ref<GameObject> bar, fill;
};

}  // namespace qm
