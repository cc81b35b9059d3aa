#pragma once

namespace qm {

class Game;

// The browser tests touch the page as a player does, and need to know where a room's things are
// on screen: this lets the page ask the running game (see qm_where).
void ProbeGame(Game* game);

}  // namespace qm
