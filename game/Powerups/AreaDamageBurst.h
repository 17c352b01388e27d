// The ring that bursts out over the enemies an area hit reaches: a few pooled ring pictures in
// the area damage colour, each grown to the hit's radius while it fades, on game time. Built by
// the scene with the powerups; it listens to every enemy's area hits.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace Powerups {

class AreaDamageBurst : public engine::Component {
public:
    // Rings at once; a new burst takes the one that started longest ago.
    static constexpr int kRingCount = 8;
    // Seconds (game time) a ring takes to reach its radius and fade out.
    static constexpr float kDuration = 0.35f;

    // `ring` is a ring picture one world unit wide (null: the bursts stay unseen).
    AreaDamageBurst(const engine::Sprite* ring, engine::Color color);

    // Once, by the scene builder: makes the rings under this object and starts listening.
    void Build();
    void OnDestroy() override;

    // A burst at the point, as wide as the radius.
    void Play(engine::Vector2 center, float radius);
    int Played() const { return played_; }
    const std::vector<engine::SpriteRenderer*>& Rings() const { return rings_; }

private:
    const engine::Sprite* ringSprite_;
    engine::Color color_;
    std::vector<engine::SpriteRenderer*> rings_;
    int next_ = 0;
    int played_ = 0;
    engine::ScopedConnection areaHits_;
};

}  // namespace Powerups
