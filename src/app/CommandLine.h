#pragma once
#include <optional>
#include <string>

#include "app/Game.h"

namespace qm {

struct CommandLine {
    GameOptions game;  // the folders are filled in later, from the two below
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::string script;
    bool help = false;
    bool version = false;
};

// False, with a message for the player, on anything it does not understand.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);

// --renderer wins over QUILLMOOR_RENDERER; a value of neither kind is a warning, not a stop.
void ApplyRendererEnvironment(CommandLine& line, std::string& warning);

std::string HelpText();

}  // namespace qm
