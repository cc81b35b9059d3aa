/*
 * Registers the engine's built-in component classes under the names scene data uses. Call it once
 * per registry, since Add throws on a name already taken.
 */
#include "registry.h"

#include "Animation.h"
#include "Audio.h"
#include "Physics.h"
#include "Registry.h"
#include "Ui.h"

namespace qm {

void RegisterEngine(Registry& r) {
    r.Add<Canvas>("Canvas");
    r.Add<Image>("Image");
    r.Add<Text>("Text");
    r.Add<Button>("Button");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<Animator>("Animator");
    r.Add<AudioSource>("AudioSource");
    r.Add<Rigidbody2D>("Rigidbody2D");
    r.Add<BoxCollider2D>("BoxCollider2D");
    r.Add<CapsuleCollider2D>("CapsuleCollider2D");
}

}  // namespace qm
