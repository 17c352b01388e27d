/*
 * Loads the kinds of bullet and the size of their pool from one content file. Each entry is read
 * whole, then checked, and only then stored under its name. The first bad entry ends the loop, and
 * the reader's error becomes the failed Result, so a caller gets a complete library or none.
 */
#include "game/Bullet/BulletLibrary.h"

#include "engine/content/ContentReader.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

const BulletSetup* BulletLibrary::Find(std::string_view name) const {
    auto it = bullets_.find(name);
    return it == bullets_.end() ? nullptr : it->second.get();
}

engine::Result<BulletLibrary> BulletLibrary::Load(const std::filesystem::path& file,
                                                         const SoundLibrary& sounds) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    BulletLibrary library;
    library.poolSize_ = reader.Root().ReadInt("poolSize", {1, ContentLimits::kMaxBulletPool});
    for (const engine::ContentObject& entry :
         reader.Root().ReadObjectArray("bullets", {0, ContentLimits::kMaxListEntries})) {
        auto bullet = std::make_shared<BulletSetup>();
        bullet->name = entry.ReadText("name");
        bullet->sprite = entry.ReadText("sprite");
        // May stay null for a silent bullet. The setup keeps a plain pointer, so a copy of the
        // sound library must live as long as the bullets are used.
        bullet->sound = sounds.Read(entry, "sound");
        bullet->speed = entry.ReadFloat("speed", {0.0f, ContentLimits::kMaxFlightSpeed});
        if (entry.Failed()) {
            break;
        }
        if (bullet->name.empty() || library.bullets_.contains(bullet->name)) {
            entry.Fail("name", bullet->name.empty()
                                   ? "must not be empty"
                                   : "\"" + bullet->name + "\" is used by another bullet");
        } else if (bullet->sprite.empty()) {
            // The negated comparison refuses NaN along with zero.
            entry.Fail("sprite", "must name a picture");
        } else if (!(bullet->speed > 0.0f)) {
            // A bullet that never arrives leaves its enemy counting damage that never comes.
            entry.Fail("speed", "must be above 0");
        }
        if (entry.Failed()) {
            break;
        }
        // The key is a copy, as the stored setup keeps its own name too.
        std::string name = bullet->name;
        library.bullets_.emplace(std::move(name), std::move(bullet));
    }
    // Asked only when nothing failed before, since a bad first entry also leaves the library empty
    // and has its own error.
    if (reader.Ok() && library.bullets_.empty()) {
        reader.Root().Fail("bullets", "must list at least one bullet");
    }
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<BulletLibrary>::Success(std::move(library));
}
