#include "flow/Menu.h"

#include <filesystem>

#include "flow/BGSound.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "services/ShareSheet.h"
#include "services/Settings.h"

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
    ShowSoundButton(Service<Settings>().GetInt(kBGSoundKey, 1) == 1);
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

// Without a music object the handler ends at the first step: setting and buttons stay as they are.
void Menu::ButtonSoundOnClick() {
    MusicSource().Pause();
    Service<Settings>().SetInt(kBGSoundKey, 0);
    Service<Settings>().Save();
    ShowSoundButton(false);
}

void Menu::ButtonSoundOffClick() {
    MusicSource().Play();
    Service<Settings>().SetInt(kBGSoundKey, 1);
    Service<Settings>().Save();
    ShowSoundButton(true);
}

AudioSource& Menu::MusicSource() const {
    BGSound* music = BGSound::Instance();
    AudioSource* source = music ? music->Owner().Get<AudioSource>() : nullptr;
    if (!source) throw EmptyReference{};
    return *source;
}

void Menu::ShowSoundButton(bool musicOn) {
    GameObjectSoundOn->SetActive(musicOn);
    GameObjectSoundOff->SetActive(!musicOn);
}

Routine Menu::TakeScreenshotAndShare() {
    // After the frame is drawn, so the menu hidden earlier in this frame is not in the picture.
    co_await Wait::endOfFrame();

    std::string path = (std::filesystem::path(Host().Config().cacheDir) / "shared img.png").string();
    std::string error;
    if (!WriteScreenshot(path, error)) {
        Logger().Warning("Share: " + error);
        co_return;
    }

    ShareRequest request;
    request.AddFile(path);
    request.SetSubject("Quillmoor");
    request.SetText("Quillmoor");
    // The callback may come after this scene has gone, so it holds nothing of it.
    request.SetCallback([&log = Logger()](ShareResult result, const std::string& target) {
        log.Info("Share result: " + std::string(ShareResultName(result)) + ", selected app: " + target);
    });
    Host().Service<ShareSheet>().Start(std::move(request));
}

// Captures the whole screen at its current size, as 24-bit RGB, into a PNG at path.
bool Menu::WriteScreenshot(const std::string& path, std::string& error) const {
    Screen* screen = Host().Display();
    if (!screen) return error = "no screen to capture", false;
    int w = screen->Width(), h = screen->Height();
    if (w <= 0 || h <= 0) return error = "the screen has no pixels", false;

    RgbImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 3);
    if (!screen->ReadPixels(image)) return error = "cannot read the screen", false;
    if (image.width != w || image.height != h || image.pixels.size() != static_cast<size_t>(w) * h * 3)
        return error = "the screen changed size while it was read", false;

    std::vector<uint8_t> png;
    if (!screen->EncodePng(image, png, error)) return false;
    image = {};
    if (!EnsureDirectory(Host().Config().cacheDir, error)) return false;
    RemoveStaleTemps(path);  // what a run killed in the middle of this write left behind
    return WriteFileAtomic(path, png, error);
}

}  // namespace qm
