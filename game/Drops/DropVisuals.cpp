/*
 * Loads the skeleton shared by crate and parachute, rejects settings that do not fit it, and
 * assembles box objects from it. Load yields a read-only look that can be shared. Build hangs the
 * bodies, tap area and item point under a new root, collects pointers to them in one record and
 * passes that to the controller, which is added last. Given a look, Build also rehearses the two
 * new bodies before the controller exists.
 */
#include "game/Drops/DropVisuals.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropSettings.h"

namespace Drops {

namespace {

using Loaded = engine::Result<std::shared_ptr<const DropVisuals>>;

// The crate is about 0.9 units wide and stands on the root; the canopy hangs 2 units above.
// The tap area takes the crate and the parachute, so a falling box is easy to catch.
constexpr engine::Vector2 kTouchSize{1.4f, 2.6f};
// Centres the area 1.2 above the box's foot: with a height of 2.6 it runs from 0.1 below the foot
// to 2.5 above it, past the canopy at 2.
constexpr engine::Vector2 kTouchOffset{0.0f, 1.2f};
constexpr engine::Vector3 kItemPoint{0.0f, 0.45f, 0.0f};
// Long enough into each animation for its first keys to show.
constexpr float kRehearsalStep = 0.05f;

}  // namespace

// The skeleton is shared, but the settings are kept by reference, so they must outlive the visuals
// and stay at the same address.
DropVisuals::DropVisuals(std::shared_ptr<const engine::skeleton::SkeletonData> skeleton,
                         const DropSettings& settings)
    : skeleton_(std::move(skeleton)), settings_(settings) {}

Loaded DropVisuals::Load(const std::filesystem::path& contentDirectory,
                         const engine::SpriteCatalog& sprites, const DropSettings& settings) {
    const std::filesystem::path file = contentDirectory / "skeletons" / "Drop.json";
    auto skeleton = engine::skeleton::SkeletonData::Load(file, sprites);
    if (!skeleton.Ok()) {
        return engine::Fail(skeleton.Error());
    }
    // Checked before any visuals exist, so a look that was loaded can rely on every skin and
    // animation name that Rehearse uses.
    const std::string mismatch = settings.CheckAgainst(*skeleton.Value());
    if (!mismatch.empty()) {
        return engine::Fail("content/settings/DropSettings.json: " + mismatch);
    }
    // The constructor is private, which rules out std::make_shared; Load is a member and may call
    // new itself.
    return Loaded::Success(
        std::shared_ptr<const DropVisuals>(new DropVisuals(std::move(skeleton.Value()), settings)));
}

void DropVisuals::Rehearse(engine::skeleton::SkeletonAnimation& box,
                           engine::skeleton::SkeletonAnimation& parachute) const {
    const DropSettings& s = settings_;
    // The tower skin comes last, so the crate wears it while its animations are rehearsed below.
    for (const std::string* skin :
         {&s.poisonSkin, &s.freezeSkin, &s.areaDamageSkin, &s.towerSkin}) {
        box.SetSkin(*skin);
    }
    parachute.SetSkin(s.parachuteSkin);
    // Each animation replaces the one before on track 0 and advances by a single step of 0.05
    // seconds, not its full length.
    for (const std::string* animation : {&s.boxFalling, &s.boxDrop, &s.boxOpen}) {
        box.GetAnimationState().SetAnimation(0, *animation, false);
        box.Update(kRehearsalStep);
    }
    for (const std::string* animation : {&s.parachuteFalling, &s.parachuteDrop}) {
        parachute.GetAnimationState().SetAnimation(0, *animation, false);
        parachute.Update(kRehearsalStep);
    }
    // Otherwise a new box would begin with the opening animation still on its track, and its
    // parachute with the drop.
    box.GetAnimationState().ClearTracks();
    parachute.GetAnimationState().ClearTracks();
    box.SetSkin(s.towerSkin);
    parachute.SetSkin(s.parachuteSkin);
}

DropController& DropVisuals::Build(engine::SceneObject& parent, const DropVisuals* look) {
    engine::Runtime& runtime = parent.GetRuntime();
    engine::SceneObject& root = runtime.CreateObject("Drop", &parent);
    DropController::Parts parts;

    // Each body has its own drawing group: the controller orders box and parachute apart.
    engine::SceneObject& parachute = runtime.CreateObject("Parachute", &root);
    parts.parachuteGroup = &parachute.AddComponent<engine::SortingGroup>();
    engine::SceneObject& box = runtime.CreateObject("Box", &root);
    parts.boxGroup = &box.AddComponent<engine::SortingGroup>();
    // Without a look the groups, tap area and item point are still made, but the two animation
    // members of the parts are left as they were initialised.
    if (look != nullptr) {
        parts.parachuteAnimation =
            &parachute.AddComponent<engine::skeleton::SkeletonAnimation>(look->skeleton_);
        parts.boxAnimation =
            &box.AddComponent<engine::skeleton::SkeletonAnimation>(look->skeleton_);
        look->Rehearse(*parts.boxAnimation, *parts.parachuteAnimation);
    }

    engine::SceneObject& touch = runtime.CreateObject("Touch", &root);
    auto& collider = touch.AddComponent<engine::BoxCollider2D>(kTouchSize);
    collider.offset = kTouchOffset;
    collider.layer = kTouchLayer;
    parts.touchCollider = &collider;

    engine::SceneObject& itemPoint = runtime.CreateObject("Item Point", &root);
    itemPoint.GetTransform().SetLocalPosition(kItemPoint);
    parts.itemPoint = &itemPoint.GetTransform();

    return root.AddComponent<DropController>(parts);
}

}  // namespace Drops
