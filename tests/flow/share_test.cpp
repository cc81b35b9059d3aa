// The screenshot share: the capture after the menu has gone, the file in the cache folder,
// and the share sheet stand-in with its targets.

#include <sys/stat.h>

#include "flow/Menu.h"
#include "MenuFixture.h"
#include "engine/Files.h"
#include "services/ShareSheet.h"

namespace qm::test {
namespace {

std::string Read(const fs::path& p) {
    std::string s, error;
    ReadFile(p.string(), FileCap::Image, s, error);
    return s;
}

// The desktop as the sheet sees it: a Pictures folder, and a viewer that only notes what it
// was asked to open. (The app's own desktop is tested in tests/app.)
class TestDesktop : public ShareDesktop {
public:
    std::string pictures;
    bool viewer = true;
    std::vector<std::string> opened;

    std::string PicturesFolder() const override { return pictures; }
    bool CanOpen() const override { return viewer; }
    bool Open(const std::string& path, std::string&) override {
        opened.push_back(path);
        return true;
    }
};

class Share : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        pictures = dir / "pictures";
        desktop.pictures = pictures.string();
    }
    // The sheet as the game wires it, on the test's desktop.
    Engine& Launch() {
        Engine& e = MenuTest::Launch();
        e.Service<ShareSheet>().desktop = &desktop;
        return e;
    }
    fs::path Shared() const { return dir / "cache" / "shared img.png"; }
    ShareSheet& Sheet() { return engine->Service<ShareSheet>(); }
    void ShareFromMenu() {
        Tap("ButtonMenu");
        Tap("ButtonShare");
    }
    std::vector<fs::path> Pictures() const {
        std::vector<fs::path> out;
        if (fs::exists(pictures))
            for (auto& e : fs::directory_iterator(pictures)) out.push_back(e.path());
        return out;
    }
    // A request of one file, whose outcome the test keeps.
    void StartShare(const std::string& file) {
        ShareRequest r;
        r.AddFile(file);
        r.SetSubject("Quillmoor");
        r.SetText("Quillmoor");
        r.SetCallback([this](ShareResult result, const std::string& target) {
            outcomes.push_back(std::string(ShareResultName(result)) + "/" + target);
        });
        Sheet().Start(std::move(r));
    }
    fs::path SomeFile(const std::string& name, const std::string& text) {
        fs::create_directories(dir / "files");
        std::ofstream(dir / "files" / name) << text;
        return dir / "files" / name;
    }

    fs::path pictures;
    std::vector<std::string> outcomes;
    TestDesktop desktop;
};

// Hidden in the frame of the tap, captured at its end: the picture never has the panel in it.
TEST_F(Share, CapturesAfterTheMenuHasGoneInTheSameFrame) {
    Launch();
    bool panelShown = true, backdropShown = true;
    long long readFrame = 0;
    screen.onRead = [&] {
        panelShown = Named("GameObjectMenu")->ActiveSelf();
        backdropShown = Named("Black")->ActiveSelf();
        readFrame = engine->FrameCount();
    };
    ShareFromMenu();
    EXPECT_EQ(screen.reads, 1);
    EXPECT_EQ(readFrame, engine->FrameCount());
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(backdropShown);
    EXPECT_EQ(Read(Shared()), "PNG 1080x1920 " + std::to_string(1080 * 1920 * 3));
    EXPECT_TRUE(Sheet().Open());
}

// Each share writes the picture again (sweeping away the temp file of a run killed while
// writing it) and opens its own request; a rotated screen gives a picture of its new size. A share started while the sheet is still open replaces it, and the
// replaced request ends as not shared.
TEST_F(Share, SharingTwiceReplacesFileAndRequest) {
    Launch();
    fs::create_directories(dir / "cache");
    std::ofstream(dir / "cache" / ".shared img.png.tmp-k1LLed") << "torn";
    ShareFromMenu();
    EXPECT_EQ(Read(Shared()), "PNG 1080x1920 " + std::to_string(1080 * 1920 * 3));
    EXPECT_FALSE(fs::exists(dir / "cache" / ".shared img.png.tmp-k1LLed"));
    Tap("Cancel");
    Frames();
    EXPECT_EQ(CountLines("Share result: NotShared, selected app: "), 1);

    screen.width = 1920;
    screen.height = 1080;
    ShareFromMenu();
    EXPECT_EQ(Read(Shared()), "PNG 1920x1080 " + std::to_string(1080 * 1920 * 3));
    ASSERT_TRUE(Sheet().Open());

    First<Menu>()->ButtonShareClick();  // the sheet covers the menu button, so not by a tap
    Frames(2);
    EXPECT_EQ(CountLines("Share result: NotShared, selected app: "), 2);
    EXPECT_TRUE(Sheet().Open());
    int overlays = 0;
    for (auto& o : engine->OverlayRoot().Children()) overlays += !o->Destroying();
    EXPECT_EQ(overlays, 1);

    Sheet().Cancel();
    EXPECT_FALSE(Sheet().Open());
    Frames();
    EXPECT_EQ(CountLines("Share result: NotShared, selected app: "), 3);
    EXPECT_EQ(engine->Logger().Tail().back(), "Share result: NotShared, selected app: ");
}

TEST_F(Share, PickingATargetIsLoggedWithItsId) {
    Launch();
    ShareFromMenu();
    std::string error;
    ASSERT_TRUE(Sheet().Answer("save-pictures", error)) << error;
    EXPECT_FALSE(Logged("Share result:"));  // the sheet reports back later, as a phone's does
    Frames();
    EXPECT_TRUE(Logged("Share result: Shared, selected app: save-pictures"));
    auto saved = Pictures();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(Read(saved[0]), Read(Shared()));
    EXPECT_EQ(saved[0].filename().string().rfind("Quillmoor 20", 0), 0u) << saved[0];
}

// Where the file cannot be written, no sheet opens and the game goes on.
TEST_F(Share, NoSheetWithoutAPicture) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"cache folder is a file", [&] { std::ofstream(dir / "cache") << "x"; }},
        {"file name taken by a folder", [&] { fs::create_directories(Shared()); }},
        {"screen unreadable", [&] { screen.readable = false; }},
        {"no screen", [&] { engine->SetDisplay(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "cache");
        screen.readable = true;
        Launch();
        c.spoil();
        ShareFromMenu();
        Frames(2);
        EXPECT_FALSE(Sheet().Open());
        EXPECT_FALSE(Logged("Share result:"));
        EXPECT_TRUE(Logged("Share: "));
        EXPECT_FALSE(Named("GameObjectMenu")->ActiveSelf());
        Tap("ButtonMenu");  // still playable
        EXPECT_TRUE(Named("GameObjectMenu")->ActiveSelf());
    }
}

TEST_F(Share, OverlayIsOverTheGameAndAnswersTaps) {
    Launch();
    auto* room = Named("RoomButton")->Get<TapCounter>();
    StartShare(SomeFile("a.png", "pixels"));
    ASSERT_TRUE(Sheet().Open());
    Tap("RoomButton");
    Tap("ButtonMenu");
    EXPECT_EQ(room->taps, 0);
    EXPECT_FALSE(Named("GameObjectMenu")->ActiveSelf());
    EXPECT_TRUE(Sheet().Open());

    Tap("Cancel");
    EXPECT_FALSE(Sheet().Open());
    Frames();
    EXPECT_EQ(outcomes, std::vector<std::string>{"NotShared/"});
    Tap("RoomButton");
    EXPECT_EQ(room->taps, 1);
}

TEST_F(Share, SaveToPicturesNeverOverwrites) {
    fs::path file = SomeFile("shared img.png", "first");
    fs::create_directories(pictures);
    for (const char* taken : {"Shot.png", "Shot (2).png"}) std::ofstream(pictures / taken) << "older";
    std::string error;
    EXPECT_EQ(CopyWithoutOverwrite(file.string(), pictures.string(), "Shot", error), (pictures / "Shot (3).png").string());
    EXPECT_EQ(CopyWithoutOverwrite(file.string(), pictures.string(), "Shot", error), (pictures / "Shot (4).png").string());
    EXPECT_EQ(Read(pictures / "Shot.png"), "older");
    EXPECT_EQ(Read(pictures / "Shot (4).png"), "first");

    EXPECT_EQ(CopyWithoutOverwrite((dir / "missing.png").string(), pictures.string(), "Shot", error), "");
    EXPECT_NE(error, "");
    fs::remove_all(pictures);
    EXPECT_EQ(CopyWithoutOverwrite(file.string(), pictures.string(), "Shot", error), (pictures / "Shot.png").string());

    // Two saves in one run, within the same second or not: two files, none lost.
    Launch();
    for (int i = 0; i < 2; ++i) {
        StartShare(file.string());
        ASSERT_TRUE(Sheet().Answer("save-pictures", error)) << error;
    }
    Frames();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Shared/save-pictures", "Shared/save-pictures"}));
    EXPECT_EQ(Pictures().size(), 3u);
}

TEST_F(Share, AFailedSaveIsReportedAsNotShared) {
    std::ofstream(pictures) << "not a folder";
    Launch();
    StartShare(SomeFile("a.png", "pixels").string());
    std::string error;
    EXPECT_TRUE(Sheet().Answer("save-pictures", error));
    Frames();
    EXPECT_EQ(outcomes, std::vector<std::string>{"NotShared/save-pictures"});
    EXPECT_TRUE(Logged("share to save-pictures failed"));
}

// The viewer is handed the file the request names, and the share counts as done.
TEST_F(Share, OpenHandsTheViewerThePath) {
    fs::path file = SomeFile("shared img; rm -rf x.png", "pixels");
    Launch();
    StartShare(file.string());
    ASSERT_TRUE(Named("Open")->ActiveSelf());
    std::string error;
    ASSERT_TRUE(Sheet().Answer("open", error)) << error;
    Frames();  // the outcome arrives in the next frame
    EXPECT_EQ(desktop.opened, std::vector<std::string>{fs::absolute(file).string()});
    EXPECT_EQ(outcomes, std::vector<std::string>{"Shared/open"});
}

// A target that cannot work is not offered, and answering it leaves the sheet open.
TEST_F(Share, UnavailableTargetsAreNotOffered) {
    Launch();
    desktop.viewer = false;
    StartShare(SomeFile("a.png", "pixels").string());
    EXPECT_FALSE(Named("Open")->ActiveSelf());
    EXPECT_FALSE(Named("CopyPath")->ActiveSelf());
    EXPECT_TRUE(Named("SavePictures")->ActiveSelf());
    for (const char* target : {"open", "copy-path", "facebook", ""}) {
        std::string error;
        EXPECT_FALSE(Sheet().Answer(target, error)) << target;
        EXPECT_NE(error, "");
    }
    EXPECT_TRUE(Sheet().Open());
    Frames();
    EXPECT_TRUE(outcomes.empty());
}

// Where the platform has no Pictures folder (a browser), saving into one is not offered.
TEST_F(Share, NoPicturesFolderNoSaveTarget) {
    desktop.pictures.clear();
    Launch();
    StartShare(SomeFile("a.png", "pixels").string());
    EXPECT_FALSE(Named("SavePictures")->ActiveSelf());
    EXPECT_TRUE(Named("Open")->ActiveSelf());
    std::string error;
    EXPECT_FALSE(Sheet().Answer("save-pictures", error));
    EXPECT_TRUE(Sheet().Open());
}

TEST_F(Share, CopyPathHandsTheClipboardTheAbsolutePath) {
    Launch();
    std::string clipboard;
    Sheet().clipboard = [&](const std::string& text) { clipboard = text; return true; };
    fs::path file = SomeFile("a.png", "pixels");
    StartShare(file.string());
    ASSERT_TRUE(Named("CopyPath")->ActiveSelf());
    Tap("CopyPath");
    Frames();
    EXPECT_EQ(clipboard, fs::absolute(file).string());
    EXPECT_EQ(outcomes, std::vector<std::string>{"Shared/copy-path"});

    std::string error;
    EXPECT_FALSE(Sheet().Answer("copy-path", error));  // nothing open any more
}

}  // namespace
}  // namespace qm::test
