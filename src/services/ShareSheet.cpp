/*
 * Runs one share at a time: Start stores the request and puts up the overlay, Answer or Cancel
 * ends it, and Finish queues the outcome for BeginFrame to deliver. Offers decides which targets
 * are available; the overlay and Answer both ask it, so a target whose button is hidden cannot be
 * picked by its id either. The targets work on the request's files through a desktop and a
 * clipboard, either of which may be absent. ShareSheetPanel passes the overlay's clicks on to the
 * service.
 */
#include "ShareSheet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Ui.h"

namespace qm {

namespace {

struct Target {
    const char* id;
    const char* objectName;  // its button in the overlay template
};
// The order here is the order of the buttons in the column, which ShowOverlay fills from the first
// entry on.
constexpr Target kTargets[] = {
    {"save-pictures", "SavePictures"},
    {"open", "Open"},
    {"copy-path", "CopyPath"},
};
// The offered targets and Cancel stand as one column in the middle of the panel's body.
constexpr float kColumnCentreY = -90, kRowStep = 200;

// A file name stem from the subject and the local time, with nothing a file system minds.
std::string SaveStem(const std::string& subject) {
    std::string stem;
    // "Room 1/2" becomes "Room 1_2". The cast matters where char is signed: without it the bytes
    // of UTF-8 letters would be negative, count as below 0x20 and turn into underscores.
    for (char c : subject) stem += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
    if (stem.empty() || stem == "." || stem == "..") stem = "Shared";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // Hyphens stand in the time where colons would be usual, since some file systems refuse
    // colons.
    std::strftime(stamp, sizeof stamp, " %Y-%m-%d %H-%M-%S", &local);
    return stem + stamp;
}

}  // namespace

const char* ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
        case ShareResult::Unknown: break;
    }
    return "Unknown";
}

// Returns the path written, or an empty string with error set. The source is read in full before
// the folder is touched, so an unreadable source creates nothing. Names are tried as stem.png,
// stem (2).png and so on up to stem (999).png; only a name already taken moves on to the next, and
// any other failure to create the file ends the search.
std::string CopyWithoutOverwrite(const std::string& from, const std::string& folder, const std::string& stem,
                                 std::string& error) {
    std::string bytes;
    if (!ReadFile(from, FileCap::Image, bytes, error)) return {};
    if (!EnsureDirectory(folder, error)) return {};
    std::string extension = std::filesystem::path(from).extension().string();
    for (int n = 1; n < 1000; ++n) {
        std::string name = stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + extension;
        std::string path = (std::filesystem::path(folder) / name).string();
        // O_EXCL claims the name, so a file that appears meanwhile is never overwritten.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = "cannot create " + path + ": " + std::strerror(errno);
            return {};
        }
        size_t done = 0;
        while (done < bytes.size()) {
            // write may take only part of the bytes or be interrupted by a signal, so the loop
            // carries on from done until all are out or a real error stops it.
            ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += static_cast<size_t>(w);
        }
        bool ok = done == bytes.size();
        // The message is built before close, which may change errno.
        if (ok) error.clear();
        else error = "cannot write " + path + ": " + std::strerror(errno);
        // close can report a write error that write itself did not, so the copy counts only once
        // it succeeds. It runs in either case, and testing ok second keeps the first error
        // message.
        if (::close(fd) != 0 && ok) {
            ok = false;
            error = "cannot close " + path + ": " + std::strerror(errno);
        }
        if (!ok) {
            ::unlink(path.c_str());  // no half copy left behind
            return {};
        }
        return path;
    }
    error = "no free file name for " + stem + " in " + folder;
    return {};
}

ShareSheet::ShareSheet(Engine& engine) : engine(engine) {}

ShareSheet::~ShareSheet() = default;

void ShareSheet::Start(ShareRequest request) {
    // A share still open gives way to the new one, and its callback is still told, with NotShared
    // and no target.
    if (current) Finish(ShareResult::NotShared, "");
    current = std::move(request);
    ShowOverlay();
    if (!overlay) {
        // Without its overlay the sheet cannot be answered; say so rather than hang.
        engine.Logger().Error("share sheet: cannot show " + std::string(kTemplate));
        Finish(ShareResult::NotShared, "");
    }
}

void ShareSheet::BeginFrame() {
    // Comes before the early return, so the desktop gets its turn in frames without any outcome
    // too.
    if (desktop) desktop->BeginFrame();
    if (outcomes.empty()) return;
    // A callback may start another share, which queues more; those wait for the next frame.
    auto ready = std::move(outcomes);
    // A moved-from vector has no promised content, so it is cleared before callbacks can add to
    // it.
    outcomes.clear();
    for (auto& o : ready)
        if (o.onComplete) engine.Guard("share completion", [&] { o.onComplete(o.result, o.targetId); });
}

bool ShareSheet::Offers(const std::string& targetId) const {
    // A platform with no Pictures folder (a browser) does not offer to save into one.
    if (targetId == "save-pictures") return !desktop || !desktop->PicturesFolder().empty();
    // Answer checks this first, which is why OpenInViewer uses desktop, and CopyPath the
    // clipboard, without a test of their own.
    if (targetId == "open") return desktop && desktop->CanOpen();
    if (targetId == "copy-path") return static_cast<bool>(clipboard);
    return false;
}

// The return value says whether the request was answered, not whether the sharing worked. False
// leaves the sheet open with the reason in error; a target that was picked but failed gives true,
// an empty error and a NotShared outcome.
bool ShareSheet::Answer(const std::string& targetId, std::string& error) {
    if (!current) {
        error = "no share is open";
        return false;
    }
    if (!Offers(targetId)) {
        error = "'" + targetId + "' is not offered (offered:";
        for (const char* id : {"save-pictures", "open", "copy-path"})
            if (Offers(id)) error += std::string(" ") + id;
        error += ")";
        return false;
    }
    bool done = targetId == "save-pictures" ? SaveToPictures(error)
              : targetId == "open"          ? OpenInViewer(error)
                                            : CopyPath(error);
    // The player picked a target: the sheet closes either way and reports what happened.
    if (!done) engine.Logger().Warning("share to " + targetId + " failed: " + error);
    error.clear();
    // The target id goes along on failure too, so a callback can tell a failed target from a
    // cancelled sheet, whose id is empty.
    Finish(done ? ShareResult::Shared : ShareResult::NotShared, targetId);
    return true;
}

void ShareSheet::Cancel() {
    if (current) Finish(ShareResult::NotShared, "");
}

// Needs an open share, as current is used unchecked; each caller makes sure of it. The callback is
// moved out before reset destroys the request, and it is queued rather than called, so it never
// runs inside Start, Answer or Cancel.
void ShareSheet::Finish(ShareResult result, const std::string& targetId) {
    outcomes.push_back({std::move(current->onComplete), result, targetId});
    current.reset();
    HideOverlay();
}

void ShareSheet::ShowOverlay() {
    HideOverlay();
    const Template* t = engine.LoadTemplate(kTemplate);
    if (!t) return;
    GameObject* o = engine.Instantiate(*t, &engine.OverlayRoot());
    if (!o) return;
    overlay = o;
    // Without a subject the title keeps the template's own text.
    if (auto* title = o->FindDescendant("Title"))
        if (auto* text = title->Get<Text>(); text && !current->subject.empty()) text->text = current->subject;
    std::vector<GameObject*> column;
    for (const Target& target : kTargets) {
        GameObject* button = o->FindDescendant(target.objectName);
        if (!button) continue;
        bool offered = Offers(target.id);
        // A target that is not offered is hidden and takes no row, so the column closes up without
        // a gap.
        button->SetActive(offered);
        if (offered) column.push_back(button);
    }
    if (auto* cancel = o->FindDescendant("Cancel")) column.push_back(cancel);
    int rows = static_cast<int>(column.size());
    // Centres the rows on kColumnCentreY: three rows stand at 110, -90 and -290, four at 210, 10,
    // -190 and -390. Dividing by 2.f keeps the half step an even number of rows needs.
    for (int i = 0; i < rows; ++i) column[i]->SetAnchoredPosition({0, kColumnCentreY + kRowStep * ((rows - 1) / 2.f - i)});
}

void ShareSheet::HideOverlay() {
    if (GameObject* o = overlay.Get()) {
        o->SetActive(false);  // gone from the screen and from hit tests at once
        engine.Destroy(o);
    }
    overlay.Reset();
}

bool ShareSheet::SaveToPictures(std::string& error) {
    std::string folder = desktop ? desktop->PicturesFolder() : std::string();
    if (folder.empty()) {
        error = "no Pictures folder";
        return false;
    }
    if (current->files.empty()) {
        error = "nothing to save";
        return false;
    }
    // One stem serves all files of the request, so two with the same extension are told apart by
    // the (2) that CopyWithoutOverwrite adds.
    std::string stem = SaveStem(current->subject);
    for (const auto& file : current->files) {
        std::string saved = CopyWithoutOverwrite(file, folder, stem, error);
        if (saved.empty()) return false;
        engine.Logger().Info("share: saved " + saved);
    }
    return true;
}

bool ShareSheet::OpenInViewer(std::string& error) {
    if (current->files.empty()) {
        error = "nothing to open";
        return false;
    }
    for (const auto& file : current->files) {
        // Absolute, so a path can never be read as an option.
        if (!desktop->Open(std::filesystem::absolute(file).string(), error)) return false;
    }
    return true;
}

bool ShareSheet::CopyPath(std::string& error) {
    std::string paths;
    for (const auto& file : current->files) {
        // One path a line, with no newline after the last.
        if (!paths.empty()) paths += '\n';
        paths += std::filesystem::absolute(file).string();
    }
    if (paths.empty()) {
        error = "nothing to copy";
        return false;
    }
    if (!clipboard(paths)) {
        error = "the clipboard refused the text";
        return false;
    }
    return true;
}

void ShareSheetPanel::Describe(Describer<ShareSheetPanel>& d) {
    d.Handler("TargetClick", &ShareSheetPanel::TargetClick).Handler("CancelClick", &ShareSheetPanel::CancelClick);
}

// A share that was tried and failed is not logged here, since Answer returns true for it; the
// warning is for a click with no share open or on a target not offered.
void ShareSheetPanel::TargetClick(const std::string& targetId) {
    std::string error;
    if (!Host().Service<ShareSheet>().Answer(targetId, error)) Host().Logger().Warning("share sheet: " + error);
}

void ShareSheetPanel::CancelClick() { Host().Service<ShareSheet>().Cancel(); }

}  // namespace qm
