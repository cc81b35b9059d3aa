#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineService.h"
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

class Engine;

// How a share ended, as the completion callback hears it.
enum class ShareResult { Unknown, Shared, NotShared };
const char* ShareResultName(ShareResult result);

using ShareCallback = std::function<void(ShareResult result, const std::string& targetId)>;

// One share: the files, a subject and a text, and who hears how it ended.
struct ShareRequest {
    std::vector<std::string> files;
    std::string subject, text;
    ShareCallback onComplete;

    void AddFile(const std::string& path) { files.push_back(path); }
    void SetSubject(const std::string& s) { subject = s; }
    void SetText(const std::string& t) { text = t; }
    void SetCallback(ShareCallback callback) { onComplete = std::move(callback); }
};

// What the share stand-in needs of the desktop, given by the app. Without one nothing is
// saved and nothing opens.
struct ShareDesktop {
    virtual ~ShareDesktop() = default;
    // The folder "save-pictures" copies into; "" when there is none.
    virtual std::string PicturesFolder() const = 0;
    // Whether a viewer can open files here ("open" is offered only then).
    virtual bool CanOpen() const = 0;
    // Starts the viewer on one absolute path, without waiting for it.
    virtual bool Open(const std::string& path, std::string& error) = 0;
    // Once a frame, for housekeeping such as reaping viewers that have ended.
    virtual void BeginFrame() {}
};

// The desktop stand-in for a phone's share sheet: an overlay over the game offering real
// targets ("save-pictures", "open", "copy-path") and Cancel. The completion callback is
// delivered at the start of the next frame, as a native sheet reports back later.
class ShareSheet : public EngineService {
public:
    explicit ShareSheet(Engine& engine);
    ~ShareSheet() override;
    ShareSheet(const ShareSheet&) = delete;

    // Shows the sheet for the request. A request still open is replaced: it ends as not shared.
    void Start(ShareRequest request);
    void BeginFrame() override;

    // Driver-facing: the player's answers.
    bool Open() const { return current.has_value(); }
    bool Answer(const std::string& targetId, std::string& error);
    void Cancel();
    // Whether a target is offered right now (a missing viewer or clipboard hides its target).
    bool Offers(const std::string& targetId) const;

    // Set by the app where a clipboard exists; returns false if the text could not be placed.
    std::function<bool(const std::string&)> clipboard;
    // Set by the app: where pictures go and how files open. Not owned; outlives the sheet.
    ShareDesktop* desktop = nullptr;

    static constexpr const char* kTemplate = "Prefabs/System/ShareSheet";

private:
    struct Outcome {
        ShareCallback onComplete;
        ShareResult result;
        std::string targetId;
    };
    void Finish(ShareResult result, const std::string& targetId);
    void ShowOverlay();
    void HideOverlay();
    bool SaveToPictures(std::string& error);
    bool OpenInViewer(std::string& error);
    bool CopyPath(std::string& error);

    Engine& engine;
    std::optional<ShareRequest> current;
    Ref<GameObject> overlay;
    std::deque<Outcome> outcomes;
};

// The overlay's buttons call these; the root of the overlay template carries it.
class ShareSheetPanel : public Component {
public:
    static void Describe(Describer<ShareSheetPanel>& d);
    void TargetClick(const std::string& targetId);
    void CancelClick();
};

// Copies a file into folder as "<stem>.png", or "<stem> (2).png" and so on: never over an
// existing file. Returns the new file's path, or an empty string with error set.
std::string CopyWithoutOverwrite(const std::string& from, const std::string& folder, const std::string& stem,
                                 std::string& error);

}  // namespace qm
