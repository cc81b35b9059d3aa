// The share sheet's desktop: the viewer it starts and when it offers one.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/DesktopShare.h"
#include "engine/Files.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The viewer gets the file as one argument, blanks and all, through no shell.
TEST(DesktopShare, OpenRunsTheViewerWithThePath) {
    test::TempFolder folder;
    fs::path log = folder.dir / "viewer.log";
    fs::path viewer = folder.dir / "viewer";
    // Written aside and renamed, so the test never reads it half done.
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << log.string()
                          << ".tmp'\nmv '" << log.string() << ".tmp' '" << log.string() << "'\n";
    fs::permissions(viewer, fs::perms::owner_all);
    fs::path file = folder.dir / "shared img; rm -rf x.png";
    std::ofstream(file) << "pixels";

    DesktopShare desktop;
    desktop.viewer = viewer.string();
    ASSERT_TRUE(desktop.CanOpen());
    std::string error;
    ASSERT_TRUE(desktop.Open(file.string(), error)) << error;
    for (int i = 0; i < 200 && !fs::exists(log); ++i) {
        desktop.BeginFrame();
        usleep(10000);
    }
    std::string seen;
    ReadFile(log.string(), FileCap::Config, seen, error);
    EXPECT_EQ(seen, "[" + file.string() + "]\n");
}

TEST(DesktopShare, AViewerThatIsNotThereIsNotOffered) {
    DesktopShare desktop;
    for (const char* missing : {"no-such-viewer-for-quillmoor", "/nowhere/viewer", ""}) {
        desktop.viewer = missing;
        EXPECT_FALSE(desktop.CanOpen()) << missing;
    }
    desktop.viewer = "sh";  // found on PATH
    EXPECT_TRUE(desktop.CanOpen());
}

}  // namespace
}  // namespace qm
