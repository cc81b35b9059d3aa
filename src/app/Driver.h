#pragma once
#include <iosfwd>
#include <string>

namespace qm {

class Game;

// The most game time one run may play, all its lines together, in frames of 1/60 s: four hours,
// far past any room's longest play, so a script of many capped waits still ends.
inline constexpr long long kScriptFrameCap = 4LL * 3600 * 60;

// Plays a text script through the real event system, as a finger would. Prints each failure
// with its line, then "N passed, M failed"; returns the process exit status.
int RunScript(Game& game, const std::string& scriptPath, std::ostream& out, long long frameCap = kScriptFrameCap);

// Every command a script knows, each form with what it does: for --help, and as the Markdown
// table the README carries (a test keeps the two in step).
std::string ScriptCommandsHelp();
std::string ScriptCommandsMarkdown();

}  // namespace qm
