// Draws one sprite at its object's position, turned and scaled with the object, tinted by a
// colour, optionally mirrored, at a place in the draw order given by its sorting layer and order.
// Game code sets this state; the draw list collects it and a backend draws it.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/Color.h"
#include "engine/render/SortKey.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    using RoleOwner = SpriteRenderer;
    static constexpr ComponentRole kRole = ComponentRole::SpriteRenderer;

    SpriteRenderer() { AddRole(kRole); }
    explicit SpriteRenderer(Sprite sprite) : sprite(std::move(sprite)) { AddRole(kRole); }

    // Without a sprite nothing is drawn.
    std::optional<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // A disabled renderer keeps its state but is left out of the draw list.
    bool enabled = true;
    // Part of the still background (the board's ground, road and scenery): a front end may
    // draw the still pictures at the back of the frame once into one picture and copy that
    // while they stay as they are.
    bool still = false;

    // The drawn size in world units: the sprite's size times the object's world scale (its
    // magnitude; a negative scale mirrors instead). Zero without a sprite.
    Vector2 WorldSize() const;
    SortKey Key() const;
    uint64_t CreationIndex() const { return creation_; }

private:
    uint64_t creation_ = SortKey::NextCreationIndex();
};

}  // namespace engine
