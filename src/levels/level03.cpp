#include <string>

#include "flow/LevelShell.h"
#include "levels/registry.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

namespace qm {

// A locker with a four-wheel code lock. The code is painted on the wall: of the digits in
// many colours, the sky-blue ones, read left to right (the hint asks for the sky's colour).
class Level3 : public StandardLevel {
public:
    // Set to match the room's art.
    static constexpr const char* kCombination = "4726";

    Ref<Text> text1, text2, text3, text4;  // the wheels' displays
    Ref<GameObject> Locker;                // closed
    Ref<GameObject> LockerUnlock;          // the right code is set, not yet opened
    Ref<GameObject> LockerOpen;
    Ref<GameObject> Button1, Button2, Button3, Button4;
    Ref<GameObject> Button5;  // opens the locker
    Ref<GameObject> Dog;
    Ref<GameObject> Photo;  // its animator has the state "Photo"

    static void Describe(Describer<Level3>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Private("a", &Level3::a).Private("b", &Level3::b).Private("c", &Level3::c).Private("d", &Level3::d)
         .Field("text1", &Level3::text1).Field("text2", &Level3::text2)
         .Field("text3", &Level3::text3).Field("text4", &Level3::text4)
         .Field("Locker", &Level3::Locker)
         .Field("LockerUnlock", &Level3::LockerUnlock)
         .Field("LockerOpen", &Level3::LockerOpen)
         .Field("Button1", &Level3::Button1).Field("Button2", &Level3::Button2)
         .Field("Button3", &Level3::Button3).Field("Button4", &Level3::Button4)
         .Field("Button5", &Level3::Button5)
         .Field("Dog", &Level3::Dog)
         .Field("Photo", &Level3::Photo);
        d.Handler("Button1Click", &Level3::Button1Click).Handler("Button2Click", &Level3::Button2Click)
         .Handler("Button3Click", &Level3::Button3Click).Handler("Button4Click", &Level3::Button4Click)
         .Handler("Check", &Level3::Check)
         .Handler("Button5Click", &Level3::Button5Click)
         .Handler("PhotoOnClick", &Level3::PhotoOnClick);
    }

    void Button1Click() { Advance(a, text1); }
    void Button2Click() { Advance(b, text2); }
    void Button3Click() { Advance(c, text3); }
    void Button4Click() { Advance(d, text4); }

    // Reads the displays, not the wheel values, so what the player sees is what counts.
    void Check() {
        const Ref<Text>* displays[] = {&text1, &text2, &text3, &text4};
        bool match = true;
        for (int i = 0; i < 4 && match; ++i) match = (*displays[i])->text == std::string(1, kCombination[i]);
        if (match) {
            Button5->SetActive(true);
            Locker->SetActive(false);
            LockerUnlock->SetActive(true);
        } else {
            Button5->SetActive(false);
            Locker->SetActive(true);
            LockerUnlock->SetActive(false);
        }
    }

    void Button5Click() {
        Locker->SetActive(false);
        LockerUnlock->SetActive(false);
        LockerOpen->SetActive(true);
        Dog->SetActive(true);
        for (auto* b : {&Button1, &Button2, &Button3, &Button4, &Button5}) (*b)->SetActive(false);
    }

    void PhotoOnClick() { Require(Photo->Get<Animator>()).Play("Photo"); }

protected:
    void AfterShell() override {
        for (auto* b : {&Button1, &Button2, &Button3, &Button4}) (*b)->SetActive(true);
        Button5->SetActive(false);
        Locker->SetActive(true);
        LockerUnlock->SetActive(false);
        LockerOpen->SetActive(false);
        Dog->SetActive(false);
    }

private:
    // 9 is followed by 0.
    void Advance(int& wheel, Ref<Text>& display) {
        wheel = (wheel + 1) % 10;
        display->text = std::to_string(wheel);
        Check();
    }

    int a = 0, b = 0, c = 0, d = 0;
};

void RegisterLevel3(Registry& r) { r.Add<Level3>("Level3"); }

}  // namespace qm
