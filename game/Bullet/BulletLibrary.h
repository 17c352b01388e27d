// Every kind of bullet by name, read once at start from content/settings/Bullets.json, so that
// the tower looks can name the bullets of their barrels.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "game/Bullet/BulletSetup.h"

class SoundLibrary;

class BulletLibrary {
public:
    // The kind of that name, or nullptr. Pointers stay valid while any copy of the library lives.
    const BulletSetup* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(bullets_.size()); }
    // How many bullets the game's pool holds: as many as can fly at once.
    int PoolSize() const { return poolSize_; }
    // For a run that plays with another pool (the scale benchmark's); at least 1.
    void SetPoolSize(int size) { poolSize_ = size < 1 ? 1 : size; }

    static engine::Result<BulletLibrary> Load(const std::filesystem::path& file,
                                                     const SoundLibrary& sounds);

private:
    std::map<std::string, std::shared_ptr<const BulletSetup>, std::less<>> bullets_;
    int poolSize_ = 100;
};
