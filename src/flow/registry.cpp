/*
 * Registers the title, stage select, panel, menu and sound components under their type names.
 * LevelGrid looks up "StageSelect" by name, so renaming that entry would leave the level buttons
 * without a click handler.
 */
#include "flow/registry.h"

#include "flow/BGSound.h"
#include "flow/ButtonMenu.h"
#include "flow/Menu.h"
#include "flow/Panels.h"
#include "flow/SoundCue.h"
#include "flow/StageSelect.h"
#include "flow/Title.h"
#include "engine/Registry.h"

namespace qm {

void RegisterFlow(Registry& r) {
    r.Add<Main>("Main");
    r.Add<StageSelect>("StageSelect");
    r.Add<LevelGrid>("LevelGrid");
    r.Add<StageMarks>("StageMarks");
    r.Add<ButtonMenu>("ButtonMenu");
    r.Add<ButtonTitle>("ButtonTitle");
    r.Add<Win>("Win");
    r.Add<WinMessage>("WinMessage");
    r.Add<GameOver>("GameOver");
    r.Add<Menu>("Menu");
    r.Add<BGSound>("BGSound");
    r.Add<SoundCue>("SoundCue");
}

}  // namespace qm
