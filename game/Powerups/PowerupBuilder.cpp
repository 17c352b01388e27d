/*
 * Assembles powerup objects from the settings and the sprite catalog. The constructor resolves the
 * sprite names into skins, and every object built afterwards receives the same set, so building
 * does no lookups. Build creates the object tree from the root down and hands the finished pieces
 * to the components as plain pointers. It does not wire them: the controller's Initialize has to
 * run before the powerup is used.
 */
#include "game/Powerups/PowerupBuilder.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupDragger.h"
#include "game/Powerups/PowerupSettings.h"

namespace Powerups {

namespace {

constexpr size_t kSpriteNameCapacity = 64;

// An empty name means that no picture is wanted and passes silently. A name the catalog lacks is
// logged, provided a runtime exists to log to, and also gives null.
const engine::Sprite* FindSprite(const engine::SpriteCatalog& sprites, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    const engine::Sprite* sprite = sprites.Find(name);
    if (sprite == nullptr && engine::Runtime::HasCurrent()) {
        engine::Runtime::Current().GetLog().Error("PowerupSettings: no sprite \"" + name +
                                                  "\"; that picture stays empty");
    }
    return sprite;
}

engine::SpriteRenderer& AddPicture(engine::SceneObject& parent, const char* name, int order) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject(name, &parent);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sortingOrder = order;
    // Room for any picture's name, so loading a skin in play allocates nothing.
    renderer.sprite.emplace().name.reserve(kSpriteNameCapacity);
    // Hidden until a skin is loaded, as there is no picture to draw yet.
    renderer.enabled = false;
    return renderer;
}

}  // namespace

PowerupBuilder::PowerupBuilder(const PowerupSettings& settings,
                               const engine::SpriteCatalog& sprites)
    : settings_(settings) {
    // The index is the contract with the animator's Skins: 0 is Poison, 1 Freeze, 2 AreaDamage.
    // Changing the order here alone would give powerups the wrong pictures.
    skins_[0] = {FindSprite(sprites, settings.poisonIcon), FindSprite(sprites, settings.poisonSlot),
                 FindSprite(sprites, settings.poisonGlow)};
    skins_[1] = {FindSprite(sprites, settings.freezeIcon), FindSprite(sprites, settings.freezeSlot),
                 FindSprite(sprites, settings.freezeGlow)};
    skins_[2] = {FindSprite(sprites, settings.areaDamageIcon),
                 FindSprite(sprites, settings.areaDamageSlot),
                 FindSprite(sprites, settings.areaDamageGlow)};
}

PowerupController& PowerupBuilder::Build(engine::SceneObject& parent, int index) const {
    engine::Runtime& runtime = parent.GetRuntime();
    engine::SceneObject& root =
        runtime.CreateObject("Powerup (" + std::to_string(index) + ")", &parent);
    auto& group = root.AddComponent<engine::SortingGroup>();
    group.sortingOrder = settings_.sortingOrder;
    // A new powerup starts on the panel layer; the animator changes the layer when it is dragged
    // or given a slot.
    group.sortingLayer = settings_.panelLayer;

    engine::SceneObject& graphics = runtime.CreateObject("Graphics", &root);
    PowerupAnimator::Parts pictures;
    pictures.sortingGroup = &group;
    pictures.graphics = &graphics.GetTransform();
    pictures.powerupGlow = &AddPicture(graphics, "Glow", kGlowOrder);
    pictures.powerupSlot = &AddPicture(graphics, "Slot", kSlotOrder);
    pictures.powerupIcon = &AddPicture(graphics, "Icon", kIconOrder);

    // On a child: a drag takes the collider's parent as the thing to pick up.
    engine::SceneObject& touch = runtime.CreateObject("Touch", &root);
    auto& collider = touch.AddComponent<engine::CircleCollider2D>(settings_.touchRadius);
    collider.layer = settings_.touchLayer;

    PowerupController::Parts parts;
    parts.animator = &root.AddComponent<PowerupAnimator>(pictures, skins_);
    parts.dragger = &root.AddComponent<PowerupDragger>();
    parts.touchCollider = &collider;
    // The controller is added last because its parts point to the animator, dragger and collider
    // made above.
    return root.AddComponent<PowerupController>(parts);
}

// The lambda holds a copy of the builder, so the builder itself may go away while the template is
// still in use. The copy keeps its own skins array but refers to the same settings object.
PowerupManager::PowerupTemplate PowerupBuilder::Template() const {
    return [builder = *this](engine::SceneObject& parent, int index) -> PowerupController& {
        return builder.Build(parent, index);
    };
}

}  // namespace Powerups
