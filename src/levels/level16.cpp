#include <array>
#include <vector>

#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "levels/registry.h"
#include "engine/Ui.h"

namespace qm {

namespace {
// The cycle a pillow goes through, index 1 to 4; each colour also has its own mark
// (circle, triangle, square, star), so the lock can be read without telling red from green.
constexpr std::array<Color32, 4> kColours = {{
    {229, 70, 70, 255},    // 1 red
    {255, 245, 104, 255},  // 2 yellow
    {46, 49, 146, 255},    // 3 blue
    {71, 189, 87, 255},    // 4 green
}};
}  // namespace

// Three pillows on the sofa change colour when tapped; the door opens only while they show
// the painting's order: green, red, yellow, as the hint asks.
class Level16 : public StandardLevel {
public:
    // Set to match the painting over the sofa.
    static constexpr int kCombination[3] = {4, 1, 2};

    Ref<GameObject> Image1, Image2, Image3;
    Ref<GameObject> DoorClose;
    Ref<GameObject> DoorOpen;

    static void Describe(Describer<Level16>& d) {
        d.Field("Image1", &Level16::Image1).Field("Image2", &Level16::Image2).Field("Image3", &Level16::Image3)
         .Field("DoorClose", &Level16::DoorClose)
         .Field("DoorOpen", &Level16::DoorOpen)
         .Private("color1", &Level16::color1).Private("color2", &Level16::color2).Private("color3", &Level16::color3);
        DescribeShell(d, {.dogOnClick = true});
        d.Handler("Button1OnClick", &Level16::Button1OnClick)
         .Handler("Button2OnClick", &Level16::Button2OnClick)
         .Handler("Button3OnClick", &Level16::Button3OnClick)
         .Handler("DoorCloseOnClick", &Level16::DoorCloseOnClick)
         .Handler("DoorOpenOnClick", &Level16::DoorOpenOnClick);
    }

    void Button1OnClick() { Advance(color1, Image1); }
    void Button2OnClick() { Advance(color2, Image2); }
    void Button3OnClick() { Advance(color3, Image3); }

    void DoorCloseOnClick() {
        if (color1 != kCombination[0] || color2 != kCombination[1] || color3 != kCombination[2]) return;
        DoorClose->SetActive(false);
        DoorOpen->SetActive(true);
    }

    void DoorOpenOnClick() {
        DoorClose->SetActive(true);
        DoorOpen->SetActive(false);
    }

protected:
    void AfterShell() override {
        Tint(Image1, color1);
        Tint(Image2, color2);
        Tint(Image3, color3);
    }

private:
    static void Tint(const Ref<GameObject>& image, int index) {
        Require(image->Get<Image>()).color = kColours[index - 1];
    }

    // 4 is followed by 1.
    static void Advance(int& colour, const Ref<GameObject>& image) {
        colour = colour % 4 + 1;
        Tint(image, colour);
    }

    int color1 = 3, color2 = 3, color3 = 3;
};

// Shows the mark of the colour its pillow is tinted with, and hides the others. It reads the
// tint, so the mark always agrees with what the pillow shows.
class Level16Mark : public Component {
public:
    std::vector<Ref<GameObject>> Marks;  // one per colour, in the cycle's order

    static void Describe(Describer<Level16Mark>& d) { d.Field("Marks", &Level16Mark::Marks); }

    void Update() override {
        auto* image = Owner().Get<Image>();
        if (!image) return;
        for (size_t i = 0; i < Marks.size() && i < kColours.size(); ++i)
            if (Marks[i]) Marks[i]->SetActive(image->color == kColours[i]);
    }
};

// Lights its pillow's glow with a click the moment the pillow shows the colour its painted
// twin has, and puts it out when it moves on. It reads the pillow's tint, as the mark does.
class Level16Match : public Component {
public:
    Color32 Wanted{};         // the painted pillow's tint
    Ref<GameObject> Glow;     // shown while the pillow matches; its animator pops it in

    static void Describe(Describer<Level16Match>& d) {
        d.Field("Wanted", &Level16Match::Wanted).Field("Glow", &Level16Match::Glow);
    }

    void Update() override {
        auto* image = Owner().Get<Image>();
        if (!image || !Glow) return;
        bool now = image->color == Wanted;
        if (now == matched) return;
        matched = now;
        Glow->SetActive(now);
        if (now) PlayCue(&Owner());
    }

private:
    bool matched = false;
};

// The lock on the door shines and chimes once all three glows are lit, so the player knows the
// door will open now; it goes dark again when a pillow moves on.
class Level16Lock : public Component {
public:
    std::vector<Ref<GameObject>> Glows;
    Ref<GameObject> Shine;  // on the closed door's lock; carries the chime

    static void Describe(Describer<Level16Lock>& d) {
        d.Field("Glows", &Level16Lock::Glows).Field("Shine", &Level16Lock::Shine);
    }

    void Update() override {
        if (!Shine || Glows.empty()) return;
        bool now = true;
        for (auto& g : Glows) now = now && g && g->ActiveSelf();
        if (now == open) return;
        open = now;
        Shine->SetActive(now);
        if (now) PlayCue(Shine.Get());
    }

private:
    bool open = false;
};

void RegisterLevel16(Registry& r) {
    r.Add<Level16>("Level16");
    r.Add<Level16Mark>("Level16Mark");
    r.Add<Level16Match>("Level16Match");
    r.Add<Level16Lock>("Level16Lock");
}

}  // namespace qm
