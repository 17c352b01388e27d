// A player's finger for headless runs (`tierfall run --bot`): a few times a second it looks at
// the board and does the one thing a sensible player would do next — collect the timed reward,
// open a box, merge two towers of the same tier, bring a parked tower onto the playfield (in place
// of a weaker one when it is full), put a powerup under its strongest tower, buy a tower, buy a
// plot, bin its weakest tower when a full board has no plot worth saving for —
// always through the event system at world points, exactly as a finger on the window would.
// It reads the game's state but never changes it directly, so what it plays is what a player
// could play, and a run with the same seed plays the same game. While the onboarding leads a
// first play it does what the hand shows and nothing else.
#pragma once

#include <deque>

#include "engine/input/InputDriver.h"
#include "engine/math/Vector.h"

namespace engine {
class Runtime;
class Transform;
}  // namespace engine

class SlotController;
class TowerController;

class PlayBot {
public:
    // Seconds of real time between two decisions: about a player's pace.
    static constexpr float kThinkSeconds = 0.5f;

    // A plot is saved up for while it costs at most this many towers; dearer, the money buys
    // towers, which come a few tiers below the best one and merge up, and the plot waits until
    // the rising tower price makes it worth saving for again.
    static constexpr double kPlotWorthInTowerPrices = 4.0;

    explicit PlayBot(engine::Runtime& runtime);

    // Called once per frame before the game's own step: queues this frame's input.
    void Step();

private:
    // One frame of a gesture.
    struct Touch {
        enum class Kind { Down, Move, Up, Wait } kind;
        engine::Vector2 world;
    };

    // Chooses the next gesture; false when there is nothing worth doing now.
    bool Decide();
    // While a script of the onboarding runs: tap or drag where the hand shows; nothing while it
    // shows nothing. False when no script runs.
    bool FollowTheHand(bool& acted);
    // Free coins: taken whenever the timed reward is ready.
    bool CollectTheReward();
    bool OpenABox();
    bool MergeTwoTowers();
    bool BringATowerOntoTheField();
    // A full playfield takes a parked tower stronger than its weakest tower: the two swap, and
    // the weaker one waits in the panel for a merge or the bin.
    bool UpgradeTheField();
    // Powerups go under the strongest playfield towers: a free powerup is put under the
    // strongest tower without one, and a stronger tower swaps onto the powerup of a weaker one.
    bool PowerTheStrongestTower();
    bool BuyATower();
    bool BuyAPlot();
    static bool PlotIsWorthSavingFor();
    // A full board that cannot grow makes room: the weakest tower goes into the bin.
    bool BinAWeakTower();
    bool AnswerThePlotView();
    // A playfield slot that can take a tower now, or null.
    static SlotController* FreeGroundSlot();
    // A plot on sale now, or null.
    static SlotController* LockedPlot();

    void Tap(engine::Vector2 world);
    void Drag(engine::Vector2 from, engine::Vector2 to);
    static engine::Vector2 WorldOf(const engine::Transform& transform);
    // Whether a tap there would land on the HUD's settings button.
    static bool OverTheSettingsButton(engine::Vector2 world);
    static bool IsSettled(const TowerController& tower);

    engine::Runtime& runtime_;
    engine::InputDriver driver_;
    std::deque<Touch> gesture_;
    float untilNextThought_ = kThinkSeconds;
};
