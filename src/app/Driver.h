#pragma once
#include <iosfwd>
#include <string>

namespace qm {

class Game;

// Plays a text script through the real event system, as a finger would. Prints each failure
// with its line, then "N passed, M failed"; returns the process exit status.
int RunScript(Game& game, const std::string& scriptPath, std::ostream& out);

}  // namespace qm
