#include "flow/Menu.h"

#include "platform/Engine.h"

namespace qm {

void Menu::Describe(Describer<Menu>& d) {
    d.Field("GameObjectMenu", &Menu::GameObjectMenu)
     .Field("GameObjectSoundOn", &Menu::GameObjectSoundOn)
     .Field("GameObjectSoundOff", &Menu::GameObjectSoundOff)
     .Field("Black", &Menu::Black)
     .Handler("OpenMenu", &Menu::OpenMenu)
     .Handler("CloseMenu", &Menu::CloseMenu)
     .Handler("ButtonRetryClick", &Menu::ButtonRetryClick)
     .Handler("ButtonOtherStagesClick", &Menu::ButtonOtherStagesClick)
     .Handler("ButtonShareClick", &Menu::ButtonShareClick)
     .Handler("ButtonSoundOnClick", &Menu::ButtonSoundOnClick)
     .Handler("ButtonSoundOffClick", &Menu::ButtonSoundOffClick)
     .Handler("ButtonClick", &Menu::ButtonClick);
}

void Menu::OpenMenu() {
    Black->SetActive(true);
    GameObjectMenu->SetActive(true);
    ShowSoundButton(Prefs().GetInt("BGSound", 1) == 1);
}

void Menu::CloseMenu() {
    Black->SetActive(false);
    GameObjectMenu->SetActive(false);
}

void Menu::ButtonRetryClick() { LoadScene(ActiveSceneName()); }

void Menu::ButtonOtherStagesClick() { LoadScene("Scenes/Menu"); }

void Menu::ButtonClick(const std::string& sceneName) {
    if (!Host().SceneExists(sceneName)) {
        Logger().Warning("Menu: no scene named '" + sceneName + "'");
        return;
    }
    LoadScene(sceneName);
}

void Menu::ButtonShareClick() {
    CloseMenu();
    StartCoroutine(TakeScreenshotAndShare());
}

void Menu::ButtonSoundOnClick() {}
void Menu::ButtonSoundOffClick() {}

void Menu::ShowSoundButton(bool musicOn) {
    GameObjectSoundOn->SetActive(musicOn);
    GameObjectSoundOff->SetActive(!musicOn);
}

Routine Menu::TakeScreenshotAndShare() {
    co_await Wait::endOfFrame();
}

}  // namespace qm
