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
#include "game/Tower/TowerLookTint.h"
#include "game/Tower/TowerShooting.h"
#include "game/Tower/TowerTierLabel.h"

namespace {

// The layout is drawn in sprite pixels at reference size.
engine::Vector3 ToUnits(engine::Vector2 pixels) {
    return engine::Vector3{pixels / engine::Sprite::kReferencePixelsPerUnit};
}

}  // namespace

TowerBuilder::TowerBuilder(const TowerLooks& looks, const engine::SpriteCatalog& sprites,
                           const TowerSettings& settings, int enemyDetectionLayer)
    : looks_(looks),
      sprites_(sprites),
      settings_(settings),
      enemyDetectionLayer_(enemyDetectionLayer) {}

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
    auto& range = root.AddComponent<engine::CircleCollider2D>(looks_.rangeRadius);
    parts.detector = &root.AddComponent<RangeDetector>(range, enemyDetectionLayer_);
    // On a child: a drag takes the collider's parent as the thing to pick up.
    engine::SceneObject& touch = runtime.CreateObject("Touch", &root);
    parts.touchCollider = &touch.AddComponent<engine::CircleCollider2D>(looks_.touchRadius);
    parts.touchCollider->layer = looks_.touchLayer;
    engine::SceneObject& tiers = runtime.CreateObject("Tiers", &root);
    parts.tierParent = &tiers.GetTransform();
    for (const TowerLooks::Look& look : looks_.looks) {
        BuildLook(tiers, look);
    }
    return root.AddComponent<TowerController>(parts, settings_);
}

void TowerBuilder::BuildLook(engine::SceneObject& tierParent, const TowerLooks::Look& look) const {
    engine::Runtime& runtime = tierParent.GetRuntime();
    engine::SceneObject& lookObject = runtime.CreateObject(look.name, &tierParent);
    // Only the steel barrels turn gold past the last look: a multiplied gold would muddy the
    // body's own colour and darken the plate.
    std::vector<engine::SpriteRenderer*> tinted;
    auto addSprite = [&](engine::SceneObject& object, const std::string& name, int order) {
        engine::SpriteRenderer* added = nullptr;
        if (const engine::Sprite* sprite = sprites_.Find(name)) {
            added = &object.AddComponent<engine::SpriteRenderer>(*sprite);
            added->sortingOrder = order;
        }
        return added;
    };
    addSprite(lookObject, look.plate, kPlateOrder);
    engine::SceneObject& body = runtime.CreateObject("Body", &lookObject);
    addSprite(body, look.body, kBodyOrder);
    for (size_t i = 0; i < look.barrels.size(); ++i) {
        const TowerLooks::Barrel& barrel = look.barrels[i];
        engine::SceneObject& object = runtime.CreateObject("Barrel " + std::to_string(i), &body);
        object.GetTransform().SetLocalPosition(ToUnits(barrel.position));
        // The spawn point first: the shooting takes a barrel's first child.
        runtime.CreateObject("Spawn", &object)
            .GetTransform()
            .SetLocalPosition(ToUnits(barrel.muzzle));
        if (engine::SpriteRenderer* renderer = addSprite(object, barrel.sprite, kBarrelOrder)) {
            tinted.push_back(renderer);
        }
    }
    AddLabel(body, look);
    lookObject.AddComponent<TowerLookTint>(std::move(tinted), looks_.goldTint,
                                           looks_.goldTintTiers);
}

void TowerBuilder::AddLabel(engine::SceneObject& body, const TowerLooks::Look& look) const {
    engine::Runtime& runtime = body.GetRuntime();
    engine::SceneObject& label = runtime.CreateObject("Tier Label", &body);
    label.GetTransform().SetLocalPosition(ToUnits(look.badgePosition));
    if (const engine::Sprite* badge = sprites_.Find(looks_.badge)) {
        label.AddComponent<engine::SpriteRenderer>(*badge).sortingOrder = kBadgeOrder;
    }
    // The text on a world canvas of sprite pixels, so the label's sizes read like the art's.
    engine::SceneObject& textObject = runtime.CreateObject("Text", &label);
    const float unitsPerPixel = 1.0f / engine::Sprite::kReferencePixelsPerUnit;
    textObject.GetTransform().SetLocalScale({unitsPerPixel, unitsPerPixel, 1.0f});
    auto& canvas = textObject.AddComponent<engine::Canvas>();
    canvas.worldSpace = true;
    canvas.sortingOrder = kLabelOrder;
    canvas.SetSize(looks_.labelSize);
    textObject.AddComponent<engine::RectTransform>().SetSize(looks_.labelSize);
    auto& text = textObject.AddComponent<engine::Text>();
    text.fontSize = looks_.labelFontSize;
    text.bold = true;
    text.shadow = true;
    text.wrap = false;
    label.AddComponent<TowerTierLabel>(text);
}

TowerManager::TowerTemplate TowerBuilder::Template() const {
    return [builder = *this](engine::SceneObject& parent, int index) -> TowerController& {
        return builder.Build(parent, index);
    };
}

std::vector<const engine::Sprite*> TowerBuilder::Pictures() const {
    std::vector<const engine::Sprite*> pictures;
    pictures.reserve(looks_.looks.size());
    for (const TowerLooks::Look& look : looks_.looks) {
        pictures.push_back(sprites_.Find(look.picture));
    }
    return pictures;
}
