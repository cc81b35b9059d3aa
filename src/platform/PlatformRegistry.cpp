/*
 * Enters the engine's built-in component types in a registry under the names scene data uses. Each
 * Add runs the class's Describe and throws on a name already taken, so a registry can go through
 * this once.
 */
#include "PlatformRegistry.h"

#include "Animation.h"
#include "Audio.h"
#include "Physics.h"
#include "Registry.h"
#include "ShareSheet.h"
#include "Ui.h"

namespace qm {

void RegisterPlatform(Registry& r) {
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
    r.Add<ShareSheetPanel>("ShareSheetPanel");  // the share overlay's buttons
}

}  // namespace qm
