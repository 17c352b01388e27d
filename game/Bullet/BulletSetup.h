// One kind of bullet: its picture, the sound it makes when fired, and how fast it flies. Designer
// data, named by the towers' barrels; BulletLibrary holds every kind.
#pragma once

#include <string>

struct SoundData;

struct BulletSetup {
    std::string name;
    // Name of the bullet's picture in the sprite catalog.
    std::string sprite;
    const SoundData* sound = nullptr;
    // World units per second.
    float speed = 1.0f;
};
