/*
 * Reads one kind of enemy's look from its content file and hands it over only when the whole read
 * succeeded.
 */
#include "game/Enemy/EnemySetup.h"

#include "engine/content/ContentReader.h"
#include "game/Tools/ContentLimits.h"

engine::Result<EnemySetup> EnemySetup::Load(const std::filesystem::path& file) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    EnemySetup setup;
    setup.defaultSkinName = root.ReadText("defaultSkinName");
    setup.bodyScale = root.ReadVector2("bodyScale", {0.0f, ContentLimits::kMaxScale});
    setup.hitPoint = root.ReadVector2("hitPoint");
    setup.healthbarPosition = root.ReadVector2("healthbarPosition");
    setup.healthbarScale = root.ReadVector2("healthbarScale", {0.0f, ContentLimits::kMaxScale});
    setup.spawnSound = root.ReadText("spawnSound");
    // The error state is tested once, after the last field, so a setup with some fields unread is
    // never returned.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<EnemySetup>::Success(std::move(setup));
}
