// The little shows over the board that reward the player's moves: a flash and a golden ring over
// a merged tower (whose tier badge also pops), a puff of smoke where a tower goes into the bin and
// dust where a box lands. Each effect is a few pictures taken from a fixed pool and moved, grown
// and faded by tweens, so playing one allocates nothing; a new effect takes the pictures that
// started longest ago. Presentation only: it listens to the towers' and boxes' events and changes
// nothing they do. Built by the scene builder.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class TowerController;

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class BoardEffects : public engine::Component {
public:
    enum class Kind { MergeFlash, MergeRing, BinPuff, BoxDust };
    static constexpr int kKindCount = 4;

    // Pictures one world unit across; a missing one leaves its effect unseen.
    struct Sprites {
        const engine::Sprite* flash = nullptr;
        const engine::Sprite* ring = nullptr;
        const engine::Sprite* puff = nullptr;
        const engine::Sprite* dust = nullptr;
    };

    // Pictures one effect of the kind moves at once.
    static constexpr int PartsOf(Kind kind) {
        return kind == Kind::BinPuff ? 7 : kind == Kind::BoxDust ? 4 : 1;
    }
    // Effects of one kind that can be seen at once.
    static constexpr int kEffectsAtOnce = 4;
    // The longest any effect lasts, in seconds of its time.
    static constexpr float kLongestDuration = 0.55f;

    explicit BoardEffects(Sprites sprites) : sprites_(sprites) {}

    // Once, by the scene builder: makes the pools under this object and starts listening.
    void Build();
    void OnDestroy() override;

    void PlayMerge(TowerController& merged);
    void PlayBinPuff(engine::Vector2 at);
    void PlayBoxDust(engine::Vector2 at);

    // Effects of the kind started so far, and the pictures of the kind on screen now.
    int Played(Kind kind) const { return pools_[Index(kind)].played; }
    int Showing(Kind kind) const;
    const std::vector<engine::SpriteRenderer*>& Pictures(Kind kind) const {
        return pools_[Index(kind)].pictures;
    }

private:
    // One picture's motion: from a point and size to another, fading from the colour's alpha.
    struct Motion {
        engine::Vector2 from;
        engine::Vector2 to;
        float startSize = 1.0f;
        float endSize = 1.0f;
        engine::Color color;
        float duration = 0.3f;
        engine::TimeStream stream = engine::TimeStream::Unscaled;
    };
    struct Pool {
        std::vector<engine::SpriteRenderer*> pictures;
        int next = 0;
        int played = 0;
    };

    static constexpr size_t Index(Kind kind) { return static_cast<size_t>(kind); }
    void BuildPool(Kind kind, const engine::Sprite* sprite, int layer, int order);
    // The next picture of the pool for a new effect (null when the pool has no picture).
    engine::SpriteRenderer* Take(Kind kind);
    static void Launch(engine::SpriteRenderer& picture, const Motion& motion);
    static void Stop(engine::SpriteRenderer& picture);

    Sprites sprites_;
    std::array<Pool, kKindCount> pools_;
    engine::ScopedConnection merged_;
    engine::ScopedConnection trashed_;
    engine::ScopedConnection landed_;
};
