#pragma once
#include <map>
#include <string>
#include <vector>

namespace qm {

class Log;

// What a room offers from the hint button: its text, and whether a second ad slot stands beside
// the first.
struct RoomHint {
    std::string text;
    bool secondAdSlot = false;
};

// The rooms' hints by scene name, from assets/hints.json: one entry a room,
//   "Level3": { "text": "What's the color of the sky?", "secondAdSlot": true }
// A scene without an entry requests no ad at all, so a new room is not playable for hints until
// it has its line.
class HintTable {
public:
    // Reads ASSETS/hints.json. Every problem is logged as an error naming the file and the
    // entry; a bad entry is left out, the good ones are kept.
    static HintTable Read(const std::string& assetsDir, Log& log);
    // The same from a file's text; problems are appended to errors.
    static HintTable Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors);

    const RoomHint* Find(const std::string& sceneName) const;
    const std::map<std::string, RoomHint>& Rooms() const { return rooms; }

private:
    std::map<std::string, RoomHint> rooms;
};

}  // namespace qm
