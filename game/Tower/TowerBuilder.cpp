/*
 * Builds a whole tower as a tree of scene objects from the looks data. Build makes the root with
 * its components, a touch child and a parent holding one object per look, and adds the controller
 * last. BuildLook fills each look with plate, body, barrels, label, frame and pips. Other classes
 * find some of these by their place among the children, so the order of creation matters. A
 * picture the catalog lacks leaves out its renderer, while the object around it is still made.
 */
#include "game/Tower/TowerBuilder.h"

#include <string>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Tower/RangeDetector.h"
#include "game/Tower/TowerAiming.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerShooting.h"
#include "game/Tower/TowerTierLabel.h"

namespace {

// The layout is drawn in sprite pixels at reference size.
engine::Vector3 ToUnits(engine::Vector2 pixels) {
    // If the reference were 100 pixels per unit, (50, 20) would become (0.5, 0.2).
    return engine::Vector3{pixels / engine::Sprite::kReferencePixelsPerUnit};
}

}  // namespace

TowerBuilder::TowerBuilder(const TowerLooks& looks, const engine::SpriteCatalog& sprites,
                           const TowerSettings& settings, int enemyDetectionLayer)
    : looks_(looks),
      sprites_(sprites),
      settings_(settings),
      enemyDetectionLayer_(enemyDetectionLayer) {}

// The parts gathered here are plain pointers to components that live on the new objects. The
// returned controller likewise belongs to the root object, not to the caller.
TowerController& TowerBuilder::Build(engine::SceneObject& parent, int index) const {
    engine::Runtime& runtime = parent.GetRuntime();
    engine::SceneObject& root =
        runtime.CreateObject("Tower (" + std::to_string(index) + ")", &parent);
    TowerController::Parts parts;
    parts.aiming = &root.AddComponent<TowerAiming>();
    parts.shooting = &root.AddComponent<TowerShooting>();
    parts.animator = &root.AddComponent<TowerAnimator>();
    parts.dragger = &root.AddComponent<TowerDragger>();
    parts.sortingGroup = &root.AddComponent<engine::SortingGroup>();
    // The range circle sits on the root, so it moves with the tower, and the detector is handed
    // this very circle.
    auto& range = root.AddComponent<engine::CircleCollider2D>(looks_.rangeRadius);
    parts.detector = &root.AddComponent<RangeDetector>(range, enemyDetectionLayer_);
    // On a child: a drag takes the collider's parent as the thing to pick up.
    engine::SceneObject& touch = runtime.CreateObject("Touch", &root);
    parts.touchCollider = &touch.AddComponent<engine::CircleCollider2D>(looks_.touchRadius);
    parts.touchCollider->layer = looks_.touchLayer;
    engine::SceneObject& tiers = runtime.CreateObject("Tiers", &root);
    parts.tierParent = &tiers.GetTransform();
    // Every look is built up front, and the order of the children under Tiers follows the order of
    // the list.
    for (const TowerLooks::Look& look : looks_.looks) {
        BuildLook(tiers, look);
    }
    // Added last because it takes the finished parts, including the parent of looks that are
    // already built.
    return root.AddComponent<TowerController>(parts, settings_);
}

void TowerBuilder::BuildLook(engine::SceneObject& tierParent, const TowerLooks::Look& look) const {
    engine::Runtime& runtime = tierParent.GetRuntime();
    engine::SceneObject& lookObject = runtime.CreateObject(look.name, &tierParent);
    // Returns null when the catalog has no such picture, so callers that use the renderer
    // afterwards have to check it.
    auto addSprite = [&](engine::SceneObject& object, const std::string& name, int order) {
        engine::SpriteRenderer* added = nullptr;
        if (const engine::Sprite* sprite = sprites_.Find(name)) {
            added = &object.AddComponent<engine::SpriteRenderer>(*sprite);
            added->sortingOrder = order;
        }
        return added;
    };
    TowerTierMarks::Parts marks;
    // The plate belongs to the look object and not to the body, so it stays still while the body
    // recoils and grows.
    engine::SpriteRenderer* plate = addSprite(lookObject, look.plate, kPlateOrder);
    engine::SceneObject& body = runtime.CreateObject("Body", &lookObject);
    addSprite(body, look.body, kBodyOrder);
    for (size_t i = 0; i < look.barrels.size(); ++i) {
        const TowerLooks::Barrel& barrel = look.barrels[i];
        engine::SceneObject& object = runtime.CreateObject("Barrel " + std::to_string(i), &body);
        // Relative to the body, as the muzzle below is relative to its barrel, so a squash of the
        // barrel carries the spawn point along.
        object.GetTransform().SetLocalPosition(ToUnits(barrel.position));
        // The spawn point first: the shooting takes a barrel's first child.
        runtime.CreateObject("Spawn", &object)
            .GetTransform()
            .SetLocalPosition(ToUnits(barrel.muzzle));
        addSprite(object, barrel.sprite, kBarrelOrder);
    }
    // Must remain the last child added to the body, after all the barrels: TowerAnimator::Activate
    // looks for the tier label on the body's last child only.
    engine::SceneObject& label = AddLabel(body, look, marks);
    // The band frame hugs the plate, whatever the plate's size: the frame picture is drawn for a
    // plate as wide as itself.
    engine::SceneObject& frame = runtime.CreateObject("Band Frame", &lookObject);
    marks.frame = addSprite(frame, looks_.ladder.frame, kFrameOrder);
    if (marks.frame != nullptr && plate != nullptr) {
        // A plate 256 pixels wide with a frame 128 wide gives 2. The width sets both axes, so the
        // frame keeps its proportions.
        const float scale = plate->sprite->pixelSize.x / marks.frame->sprite->pixelSize.x;
        frame.GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
    // The pips sit just under the badge.
    const float badgeHalf = marks.badge != nullptr ? 0.5f * marks.badge->sprite->pixelSize.y : 0.0f;
    // Measured down from the badge's centre, hence the minus. With a badge 40 pixels high, a
    // spacing of 10 and 100 pixels per unit, this is -(20 + 4) / 100 = -0.24. Without a badge the
    // half height counts as 0.
    const float pipHeight =
        -(badgeHalf + TowerTierMarks::kPipSpacing * 0.4f) / engine::Sprite::kReferencePixelsPerUnit;
    // The pips get no position here; the marks component receives their renderers together with
    // the height. Without a pip picture the list stays empty.
    for (int i = 0; i < looks_.ladder.pipsPerBand; ++i) {
        engine::SceneObject& pip = runtime.CreateObject("Pip", &label);
        if (engine::SpriteRenderer* renderer = addSprite(pip, looks_.ladder.pip, kPipOrder)) {
            marks.pips.push_back(renderer);
        }
    }
    // The number of looks goes along because the ladder needs it to tell which tiers lie past the
    // last look. Tier 1 is shown until TowerAnimator::Activate passes the real tier.
    lookObject
        .AddComponent<TowerTierMarks>(std::move(marks), looks_.ladder,
                                      static_cast<int>(looks_.looks.size()), pipHeight)
        .Show(1);
}

// Hands the badge renderer back through marks, as BuildLook needs its height to place the pips. As
// a child of the body, the label follows the recoil and the drag growth.
engine::SceneObject& TowerBuilder::AddLabel(engine::SceneObject& body, const TowerLooks::Look& look,
                                            TowerTierMarks::Parts& marks) const {
    engine::Runtime& runtime = body.GetRuntime();
    engine::SceneObject& label = runtime.CreateObject("Tier Label", &body);
    label.GetTransform().SetLocalPosition(ToUnits(look.badgePosition));
    if (const engine::Sprite* badge = sprites_.Find(looks_.badge)) {
        marks.badge = &label.AddComponent<engine::SpriteRenderer>(*badge);
        marks.badge->sortingOrder = kBadgeOrder;
    }
    // The text on a world canvas of sprite pixels, so the label's sizes read like the art's.
    engine::SceneObject& textObject = runtime.CreateObject("Text", &label);
    const float unitsPerPixel = 1.0f / engine::Sprite::kReferencePixelsPerUnit;
    textObject.GetTransform().SetLocalScale({unitsPerPixel, unitsPerPixel, 1.0f});
    auto& canvas = textObject.AddComponent<engine::Canvas>();
    canvas.worldSpace = true;
    // The canvas has an order of its own, separate from the badge's renderer, to place the number
    // relative to the badge.
    canvas.sortingOrder = kLabelOrder;
    canvas.SetSize(looks_.labelSize);
    textObject.AddComponent<engine::RectTransform>().SetSize(looks_.labelSize);
    auto& text = textObject.AddComponent<engine::Text>();
    text.fontSize = looks_.labelFontSize;
    text.bold = true;
    // A dark rim keeps the white digits readable on every tier colour of the badge.
    text.outline = true;
    // Keeps a number of several digits on one line.
    text.wrap = false;
    // Goes on the label object and not on the text below it, because Activate asks the body's
    // child itself for this component.
    label.AddComponent<TowerTierLabel>(text);
    return label;
}

TowerManager::TowerTemplate TowerBuilder::Template() const {
    // Captures a copy of the builder, so the template can still be called after this builder
    // object is gone.
    return [builder = *this](engine::SceneObject& parent, int index) -> TowerController& {
        return builder.Build(parent, index);
    };
}

// One entry per look in list order, null included for a picture that is not found. Dropping the
// nulls would shift the later entries away from their look index.
std::vector<const engine::Sprite*> TowerBuilder::Pictures() const {
    std::vector<const engine::Sprite*> pictures;
    pictures.reserve(looks_.looks.size());
    for (const TowerLooks::Look& look : looks_.looks) {
        pictures.push_back(sprites_.Find(look.picture));
    }
    return pictures;
}
