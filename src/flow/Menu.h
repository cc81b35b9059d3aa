#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

class AudioSource;

// The in-level menu: the panel over a dark backdrop, the music switch and the screenshot share.
class Menu : public Component {
public:
    Ref<GameObject> GameObjectMenu;
    Ref<GameObject> GameObjectSoundOn;
    Ref<GameObject> GameObjectSoundOff;
    Ref<GameObject> Black;

    static void Describe(Describer<Menu>& d);

    void OpenMenu();
    void CloseMenu();
    void ButtonRetryClick();
    void ButtonOtherStagesClick();
    void ButtonShareClick();
    void ButtonSoundOnClick();
    void ButtonSoundOffClick();
    void ButtonClick(const std::string& sceneName);

private:
    Routine TakeScreenshotAndShare();
    bool WriteScreenshot(const std::string& path, std::string& error) const;
    void ShowSoundButton(bool musicOn);
    AudioSource& MusicSource() const;  // the live music's source; ends the handler if there is none
};

}  // namespace qm
