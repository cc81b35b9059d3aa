// The play-script driver: plays a text script through the real event system, frame by frame.
//
// What happens when a line goes wrong:
// - A failed `expect` is printed and counted, and the run goes on: the rest of the script
//   still tells the author something. An `expect` that cannot be checked (bad REF, bad
//   arguments, unknown kind) counts as failed too.
// - An input or service command that cannot be performed (its REF is missing, not active in
//   the scene or not a valid REF; no ad showing; no share sheet open; a screenshot that cannot
//   be written) is printed and skipped, as a finger that found nothing to touch; the run goes on.
// - A line that is not understood (unknown command, wrong arguments) or a scene that is never
//   reached (`scene`, `restart`) stops the run: everything after it would play another game.
// The last line is always "N passed, M failed". Exit status: 0 when every line ran and every
// expect passed, 1 when the script ran to its end with failures, 2 when it stopped early or
// could not be read.
//
// The commands are listed, with what each does, in driver/Commands.cpp (the --help text and the
// README's table are made from that list). Viewport points are pixels from the top-left corner,
// y down. REF forms: see app/Script.h.
//
// The first line runs on the title scene once it has started, as after `restart` or `scene`;
// an input that loads a scene also runs until that scene has started, so the next line meets
// it ready. Files named by `screenshot` and `expect png` are relative to the working directory;
// "cache:" and "data:" name the game's cache and data folders.

#include "app/Driver.h"

#include "app/driver/Session.h"

namespace qm {

int RunScript(Game& game, const std::string& scriptPath, std::ostream& out, long long frameCap) {
    return driver::Session(game, scriptPath, out, frameCap).Run();
}

}  // namespace qm
