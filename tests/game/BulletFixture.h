// The enemies' small test game with the pool of bullets on top: one kind of bullet with a
// picture in the catalog, and a BulletManager built after the enemies, so that enemies move
// before bullets look for them within a frame, as in the game scene.
#pragma once

#include "EnemyFixture.h"
#include "engine/render/SpriteCatalog.h"
#include "game/Bullet/BulletController.h"
#include "game/Bullet/BulletManager.h"
#include "game/Bullet/BulletSetup.h"

struct BulletFixture : EnemyFixture {
    engine::SpriteCatalog sprites = Catalog();
    BulletSetup kind{"Ball", "towers/bullet_ball", nullptr, 4.0f};
    BulletManager* bullets = nullptr;
    engine::SceneObject* bulletParent = nullptr;

    static engine::SpriteCatalog Catalog() {
        engine::SpriteCatalog catalog;
        engine::Sprite ball;
        ball.name = "towers/bullet_ball";
        ball.pixelSize = {24.0f, 24.0f};
        catalog.Add(ball);
        return catalog;
    }

    // The enemy pool, then the bullet pool, as the boot order builds them.
    BulletManager& StartBullets() {
        Start();
        engine::SceneObject& object = runtime.CreateObject("BulletManager");
        bulletParent = &runtime.CreateObject("Bullets");
        bullets = &object.AddComponent<BulletManager>(
            [this](engine::SceneObject& parent) -> BulletController& {
                return BulletController::CreateFromTemplate(parent, sprites);
            },
            *bulletParent);
        bullets->Initialize();
        return *bullets;
    }

    int InFlight() const { return bullets->PoolSize() - bullets->IdleCount(); }

    // Frames until the bullet is back in the pool, at most `limit`; the frames run.
    int FramesUntilArrival(const BulletController& bullet, int limit = 200) {
        int frames = 0;
        while (bullet.Object().ActiveSelf() && frames < limit) {
            runtime.Step(kFrame);
            ++frames;
        }
        return frames;
    }
};
