// The bounds of the designers' counts, sizes and rates, shared by every settings loader. Each is
// far above what the shipped content uses and low enough that what it drives stays bounded: the
// pools built at start, the objects made per board entry, the loops run per frame. A value past
// one stops the load with one line naming the file, the field, the value and the range.
#pragma once

namespace ContentLimits {

// Wave numbers and spans of waves (cycle length, lose decrements, unlock waves).
inline constexpr int kMaxWave = 100000;
// Regular enemies of one wave; the enemy pool holds the larger count + 10 dressed enemies.
inline constexpr int kMaxEnemyCount = 500;
// Children a dead Tourist leaves, all spawned into the same pool.
inline constexpr int kMaxTouristChildren = 50;
// Coins built at start, and coins of one payout (beyond the pool they are credited at once).
inline constexpr int kMaxCoinPool = 1000;
inline constexpr int kMaxCoinCount = 200;
// Bullets built at start, all of which may fly at once.
inline constexpr int kMaxBulletPool = 1000;
// Sound players built at start.
inline constexpr int kMaxSoundPlayers = 128;
// Places on the board: ground slots (each gets a tower and a box), panel slots, decorations and
// the path's corner points.
inline constexpr int kMaxGroundSlots = 100;
inline constexpr int kMaxPanelSlots = 20;
inline constexpr int kMaxDecorations = 500;
inline constexpr int kMaxPathPoints = 1000;
// Entries of a list a designer writes by hand (looks, bosses, views, places).
inline constexpr int kMaxListEntries = 100;
// Barrels of one tower look; each fires its own bullets.
inline constexpr int kMaxBarrels = 16;
// Sound effects and synthesised clips of the sound library.
inline constexpr int kMaxSounds = 1000;
// Physics layers are bits of a 32-bit mask.
inline constexpr int kMaxLayer = 31;

// The road's width and corner radius: each corner is drawn as a chain of discs along its arc.
inline constexpr float kMaxRoadSize = 10.0f;
// Walking speeds, in world units per second (the board is about ten units wide).
inline constexpr float kMaxSpeed = 50.0f;
// Bullets, drops and dragged things fly faster than anything walks.
inline constexpr float kMaxFlightSpeed = 1000.0f;
// Turning of towers: the aiming speed and its ramp per second.
inline constexpr float kMaxTurnRate = 100000.0f;
// Multipliers of speeds, damage and effects.
inline constexpr float kMaxFactor = 100.0f;
// Animation time scales: the walk plays every loop it passes, so its scale bounds the work per
// frame.
inline constexpr float kMaxTimeScale = 10.0f;
// Scales of shown things.
inline constexpr float kMaxScale = 100.0f;
// World distances: offsets, spreads, radii, tolerances.
inline constexpr float kMaxDistance = 100.0f;
// Repeating intervals (poison ticks, freeze pulses), in seconds.
inline constexpr float kMaxInterval = 3600.0f;
// Text sizes, in canvas units.
inline constexpr float kMaxFontSize = 500.0f;

}  // namespace ContentLimits
