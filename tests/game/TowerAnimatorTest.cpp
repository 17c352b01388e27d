/*
 * Plays a tower's motions through its TowerAnimator and checks where position, rotation, scale,
 * layer and state end up. The fixture sets timings in whole frames, StartWith saves towers and
 * starts them, and Run steps the runtime so that the motions advance before the transforms are
 * read. Several tests begin a second motion while the first is still running, because a new
 * position motion has to stop the old one. Merging and the flight from a box run in real time
 * while firing runs in game time, so some tests set the time scale to zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TowerFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/render/DrawList.h"
#include "engine/tween/TweenManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Tower/TowerTierLabel.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::Vector3;

// The tolerance is absolute and applies to each axis. The default only absorbs float rounding, so
// a motion that merely approaches its target needs a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A straight rise to 1 at half the time and back to 0 at the end, exact at every eighth.
engine::Curve Tent() {
    // Each key holds time, value and the slopes before and after it. Slopes of 2 and -2 match the
    // straight lines between the keys, as 1 / 0.5 = 2, so the value at 0.25 is 0.5.
    return engine::Curve(
        {{0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 1.0f, 2.0f, -2.0f}, {1.0f, 0.0f, -2.0f, -2.0f}});
}

// Towers of the tower fixture with drag timings that take whole frames: grow and turn in two
// frames, snap in four.
class TowerAnimatorTest : public ::testing::Test, public TowerFixture {
protected:
    // These values stand before a test calls StartWith. A drag speed of 4 over a frame of 1/8 s
    // gives the half step that the pointer test expects. The barrel scale and the body position
    // are the extremes, reached at the top of the tent.
    TowerAnimatorTest() {
        dragSettings.scaleFactor = 1.5f;
        dragSettings.scaleDuration = 2 * kFrame;
        dragSettings.snapDuration = 4 * kFrame;
        dragSettings.dragSpeed = 4.0f;
        towerSettings.barrelDuration = 1.0f;
        towerSettings.barrelEasing = Tent();
        towerSettings.barrelScale = {1.5f, 0.5f};
        towerSettings.bodyDuration = 1.0f;
        towerSettings.bodyEasing = Tent();
        towerSettings.bodyPosition = {0.0f, -0.25f};
    }

    // Tier 1 towers on the given ground slots, after the first frame.
    void StartWith(std::initializer_list<std::pair<int, int>> saved) {
        // The save comes first, so that StartTowers finds the towers to place.
        SaveTowers(saved);
        StartTowers();
    }
    // Dereferences the slot's tower, so the slot must be occupied when this is called.
    TowerController& TowerAt(int slotID) { return *Slot(slotID).Tower(); }
    Vector3 Position(const TowerController& tower) const { return tower.GetTransform().Position(); }
    void Run(float seconds) {
        // Steps whole frames until the time is reached, so a length between two frames is rounded
        // up. Eighths add up exactly in a float: one second takes eight steps, never nine.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime.Step(kFrame);
        }
    }
};

TEST_F(TowerAnimatorTest, ASecondSnapStopsTheFirstSoTheTowerEndsAtTheSecondTarget) {
    StartWith({{1, Ground(0)}});
    TowerController& tower = TowerAt(Ground(0));
    TowerAnimator& animator = tower.Animator();

    animator.SnapToSlot(Slot(Ground(1)));
    // Taken before the second snap, so that this handle still refers to the first motion
    // afterwards.
    engine::Tween first = animator.SnapTween();
    runtime.Step(kFrame);
    animator.SnapToTrash({-4.0f, 2.0f});
    EXPECT_FALSE(first.IsActive());
    // Longer than the four frames of a snap, so a first motion that was still alive would have had
    // time to pull the tower to the other slot.
    Run(1.0f);

    ExpectNear(Position(tower), {-4.0f, 2.0f, towerSettings.offsetOnDrag.z});
}

TEST_F(TowerAnimatorTest, AFlightCutShortByASnapNeverLandsInItsSlot) {
    StartWith({{1, Ground(0)}});
    TowerController& tower = TowerAt(Ground(0));
    int landed = 0;
    engine::ScopedConnection watch =
        tower.Animator().OnMovedToSlot.Subscribe([&](SlotController*) { ++landed; });
    Drops::DropSettings drops;
    drops.itemToSlotDuration = 2.0f;

    tower.Animator().MoveFromDropToSlot(Slot(Ground(1)), drops);
    runtime.Step(kFrame);
    tower.Animator().SnapToSlot(Slot(Ground(0)));
    // Gives the abandoned flight time to show itself: an arrival would raise OnMovedToSlot and put
    // the tower into the other slot.
    Run(10.0f);

    EXPECT_EQ(landed, 0);
    // A flying tower changes its slot on arrival and not at the start, so this one still belongs
    // where it began.
    EXPECT_EQ(tower.Slot(), &Slot(Ground(0)));
    ExpectNear(Position(tower), TowerAnimator::GetSlotPositionWithOffset(Slot(Ground(0))));
}

TEST_F(TowerAnimatorTest, FollowingThePointerStopsASnapInProgress) {
    StartWith({{1, Ground(1)}});
    TowerController& tower = TowerAt(Ground(1));
    // Without a scene camera the pointer stands at the origin.
    const Vector3 target = towerSettings.offsetOnDrag;

    tower.Animator().SnapToSlot(Slot(Ground(0)));
    runtime.Step(kFrame);
    // Read after the snap has moved the tower for a frame, because the follow step starts from
    // there and not from the slot.
    const Vector3 start = Position(tower);
    tower.Animator().FollowMouse();
    // A fraction real frame time × drag speed (here a half) of the remaining way.
    ExpectNear(Position(tower), start + (target - start) * 0.5f);
    // Each call halves the rest of the way, so with the one above eleven calls leave 1/2048 of it.
    // The target is approached but not met, hence the wider tolerance below.
    for (int frame = 0; frame < 10; ++frame) {
        runtime.Step(kFrame);
        tower.Animator().FollowMouse();
    }

    ExpectNear(Position(tower), target, 0.01f);
}

// A merge partner whose merge is called off: an idle tower gets its rotation back, one that had
// a target does not (it turns to the target by itself). The rest of its looks return either way.
struct RestoreCase {
    TowerState stateBefore;
    float degreesAfter;
};

std::string Describe(const RestoreCase& c) {
    switch (c.stateBefore) {
        case TowerState::Idle:
            return "idle before";
        case TowerState::Aiming:
            return "aiming before";
        case TowerState::Shooting:
            return "shooting before";
        // A state without a name of its own is shown by its number, so new cases can be added
        // without a change here.
        default:
            return "state " + std::to_string(static_cast<int>(c.stateBefore)) + " before";
    }
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RestoreCase.
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << Describe(c);
}

class TowerMergePartnerTest : public TowerAnimatorTest,
                              public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(TowerMergePartnerTest, ComesBackFromACalledOffMerge) {
    StartWith({{1, Ground(0)}});
    TowerController& tower = TowerAt(Ground(0));
    // Entering the merge turns the tower to 0 in all cases, so only a rotation remembered from
    // before can bring the 90 degrees back.
    tower.GetTransform().SetRotation(engine::Quaternion::FromZDegrees(90.0f));
    tower.ChangeState(GetParam().stateBefore);

    tower.Animator().EnterMergeAsSecondary();
    Run(1.0f);
    EXPECT_EQ(tower.State(), TowerState::Animating);
    EXPECT_NEAR(tower.GetTransform().Rotation().ZDegrees(), 0.0f, 0.01f);
    EXPECT_EQ(tower.SortingGroup().sortingLayer, towerSettings.dragLayer);
    EXPECT_EQ(tower.SortingGroup().sortingOrder, TowerAnimator::kSecondaryOrder);
    EXPECT_FLOAT_EQ(tower.BodyTransform()->LocalScale().x, 1.5f);
    ExpectNear(Position(tower), TowerAnimator::GetSlotPositionWithOffset(Slot(Ground(0))) +
                                    Vector3{towerSettings.mergeOffset, 0.0f, 0.0f});

    // The state is Idle after the exit in all three cases, even if the tower was aiming or
    // shooting before. The earlier state decides only about the rotation.
    tower.Animator().ExitMergeAsSecondary();
    Run(1.0f);
    EXPECT_NEAR(tower.GetTransform().Rotation().ZDegrees(), GetParam().degreesAfter, 0.01f);
    EXPECT_EQ(tower.State(), TowerState::Idle);
    EXPECT_EQ(tower.SortingGroup().sortingLayer, towerSettings.groundLayer);
    EXPECT_EQ(tower.SortingGroup().sortingOrder, TowerAnimator::kSlotOrder);
    EXPECT_FLOAT_EQ(tower.BodyTransform()->LocalScale().x, 1.0f);
    ExpectNear(Position(tower), TowerAnimator::GetSlotPositionWithOffset(Slot(Ground(0))));
}

INSTANTIATE_TEST_SUITE_P(States, TowerMergePartnerTest,
                         ::testing::Values(RestoreCase{TowerState::Idle, 90.0f},
                                           RestoreCase{TowerState::Aiming, 0.0f},
                                           RestoreCase{TowerState::Shooting, 0.0f}),
                         test_support::CaseName());

TEST_F(TowerAnimatorTest, MergingPullsBothTowersOntoTheSlotAndHandsOverToTheRoster) {
    StartWith({{1, Ground(0)}, {1, Ground(1)}});
    TowerController& primary = TowerAt(Ground(0));
    TowerController& secondary = TowerAt(Ground(1));
    // The merge runs in real time: a paused game does not hold it up.
    runtime.GetTime().SetTimeScale(0.0f);

    // The merge takes place on the secondary tower's slot, so it is the primary that changes
    // slots. Both are locked against dragging at once, before a frame has run.
    TowerAnimator::AnimateMerging(Slot(Ground(1)), primary, secondary);
    EXPECT_FALSE(primary.Dragger().IsInteractable());
    EXPECT_FALSE(secondary.Dragger().IsInteractable());
    // One frame in, both towers are still in the roster. The secondary leaves it and the primary
    // gains its tier only when the merge duration has passed.
    runtime.Step(kFrame);
    EXPECT_EQ(towers->ActiveTowers().size(), 2u);
    Run(towerSettings.mergeDuration);

    ASSERT_EQ(towers->ActiveTowers().size(), 1u);
    EXPECT_EQ(towers->ActiveTowers().front(), &primary);
    EXPECT_EQ(primary.Tier(), 2);
    EXPECT_EQ(LabelOf(primary), "2");
    EXPECT_TRUE(primary.Dragger().IsInteractable());
    ExpectNear(Position(primary), TowerAnimator::GetSlotPositionWithOffset(Slot(Ground(1))));
    // The punch shakes the new tower's size and settles back to it.
    float swing = 0.0f;
    // Steps of 1/64 s sample the shake finely, since a frame of 1/8 s could step over its peaks.
    // The 32 steps cover half a second and keep the largest deviation from 1.
    for (int step = 0; step < 32; ++step) {
        runtime.Step(1.0f / 64.0f);
        swing = std::max(swing, std::fabs(primary.GetTransform().LocalScale().x - 1.0f));
    }
    EXPECT_GT(swing, 0.1f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(primary.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(TowerAnimatorTest, ATowerFromABoxFliesAtTheBoxSpeedAndTakesItsSlotOnArrival) {
    StartWith({{1, Ground(0)}});
    TowerController& tower = TowerAt(Ground(0));
    SlotController& target = Slot(Ground(1));
    std::vector<SlotController*> landed;
    engine::ScopedConnection watch = tower.Animator().OnMovedToSlot.Subscribe(
        [&](SlotController* slot) { landed.push_back(slot); });
    Drops::DropSettings drops;
    // A linear flight has a constant speed, so the time of arrival follows from the distance
    // alone.
    drops.itemToSlotEasing = engine::Ease::Linear;
    const Vector3 destination = TowerAnimator::GetSlotPositionWithOffset(target);
    // Eight seconds of flight at an eighth of the way per second, in real time; taken as a
    // duration it would land after two.
    drops.itemToSlotDuration = Vector3::Distance(Position(tower), destination) / 8.0f;
    runtime.GetTime().SetTimeScale(0.0f);

    tower.Animator().MoveFromDropToSlot(target, drops);
    EXPECT_FALSE(tower.Dragger().IsInteractable());
    EXPECT_EQ(tower.SortingGroup().sortingLayer, towerSettings.dragLayer);
    // Sixty frames end half a second before the arrival, so no landing is reported and the tower
    // still counts in its old slot. The further second goes past the mark of eight.
    Run(7.5f);
    EXPECT_TRUE(landed.empty());
    EXPECT_EQ(tower.Slot(), &Slot(Ground(0)));
    Run(1.0f);

    // Comparing the whole list also proves that the landing is reported just once.
    EXPECT_EQ(landed, std::vector<SlotController*>{&target});
    EXPECT_EQ(tower.Slot(), &target);
    EXPECT_EQ(tower.State(), TowerState::Idle);
    EXPECT_TRUE(tower.Dragger().IsInteractable());
    EXPECT_EQ(tower.SortingGroup().sortingLayer, towerSettings.groundLayer);
    ExpectNear(Position(tower), destination);
}

TEST_F(TowerAnimatorTest, FiringSquashesTheBarrelAndRecoilsTheBodyInGameTime) {
    StartWith({{1, Ground(0)}});
    TowerController& tower = TowerAt(Ground(0));
    engine::Transform& body = *tower.BodyTransform();
    // Among the children of the body the barrels come first and the badge is last, so front gives
    // a barrel here.
    engine::Transform& barrel = body.Owner().Children().front()->GetTransform();

    runtime.GetTime().SetTimeScale(0.0f);
    tower.Animator().BarrelAnimation(barrel);
    tower.Animator().KnockbackAnimation();
    Run(1.0f);
    // Paused: nothing moves yet.
    ExpectNear(barrel.LocalScale(), Vector3::One());
    ExpectNear(body.LocalPosition(), {});

    runtime.GetTime().SetTimeScale(1.0f);
    // The curve stands at 0.5, so the barrel is 1 + 0.5 × 0.5 = 1.25 wide and 1 - 0.5 × 0.5 = 0.75
    // tall, and the body has gone half of its -0.25.
    Run(0.25f);
    // Half way up the curve after a quarter of the time.
    ExpectNear(barrel.LocalScale(), {1.25f, 0.75f, 1.0f});
    ExpectNear(body.LocalPosition(), {0.0f, -0.125f, 0.0f});
    // A barrel that fires again starts its squash afresh.
    tower.Animator().BarrelAnimation(barrel);
    // The second squash starts from full size, so half a second brings it exactly to its peak. The
    // recoil was not restarted; it has run for 0.75 s by now and ends during the next half second.
    Run(0.5f);
    ExpectNear(barrel.LocalScale(), {1.5f, 0.5f, 1.0f});
    Run(0.5f);
    ExpectNear(barrel.LocalScale(), Vector3::One());
    ExpectNear(body.LocalPosition(), {});
}

TEST_F(TowerAnimatorTest, PoolingATowerStopsItsMotionsAndResetsItsBody) {
    StartWith({{1, Ground(0)}, {1, Ground(1)}});
    TowerController& tower = TowerAt(Ground(0));
    engine::Transform& body = *tower.BodyTransform();
    engine::Transform& barrel = body.Owner().Children().front()->GetTransform();
    engine::Transform& badge = body.Owner().Children().back()->GetTransform();
    ASSERT_NE(badge.Owner().GetComponent<TowerTierLabel>(), nullptr);
    // Starts a motion on the body, a barrel, the badge and the tower itself, so that each of them
    // has something to leave behind.
    tower.Animator().ScaleUp();
    tower.Animator().KnockbackAnimation();
    tower.Animator().BarrelAnimation(barrel);
    tower.Animator().PopTierLabel();
    tower.Animator().SnapToSlot(Slot(Ground(1)));
    runtime.Step(kFrame);
    runtime.Step(kFrame);
    ASSERT_GT(badge.LocalScale().x, 1.05f) << "the badge is mid-pop";
    // Two of the four snap frames have run, so the tower is caught on its way. Pooling has to
    // leave it there; a motion that went on would move a tower that may already be in use again.
    const Vector3 stopped = Position(tower);

    // The references taken above are still read afterwards, which works because the tower is
    // pooled and not destroyed.
    towers->TrashTower(tower);
    Run(1.0f);

    ExpectNear(Position(tower), stopped);
    ExpectNear(body.LocalScale(), Vector3::One());
    ExpectNear(body.LocalPosition(), {});
    ExpectNear(barrel.LocalScale(), Vector3::One());
    ExpectNear(badge.LocalScale(), Vector3::One());
}

TEST_F(TowerAnimatorTest, GroundAndPanelSlotsGiveTheirOffsetAndLayer) {
    StartWith({{1, Ground(0)}, {1, 0}});
    struct Case {
        int slotID;
        Vector3 offset;
        int layer;
    };
    // Slot 0 lies on the panel, while Ground turns an index into the ID of a ground slot.
    for (const Case& c : {Case{Ground(0), towerSettings.offsetOnGround, towerSettings.groundLayer},
                          Case{0, towerSettings.offsetOnPanel, towerSettings.panelLayer}}) {
        SCOPED_TRACE(c.slotID);
        SlotController& slot = Slot(c.slotID);
        ExpectNear(TowerAnimator::GetSlotPositionWithOffset(slot),
                   Vector3{slot.Position()} + c.offset);
        TowerController& tower = TowerAt(c.slotID);
        // Goes through the drag layer first, so that a SetToSlotLayer without effect could not
        // pass.
        tower.Animator().SetToDragLayer();
        tower.Animator().SetToSlotLayer();
        EXPECT_EQ(tower.SortingGroup().sortingLayer, c.layer);
    }
}

}  // namespace

TEST_F(TowerAnimatorTest, TheTierNumberReadsUprightInEveryDrawnFrame) {
    StartWith({{1, Ground(0)}});
    TowerController& tower = TowerAt(Ground(0));
    const engine::Transform& number =
        tower.BodyTransform()->Owner().Children().back()->GetTransform();
    // Turned by a tick (as aiming does), and halfway through the turn back north.
    for (bool turnNorth : {false, true}) {
        SCOPED_TRACE(turnNorth ? "turning north" : "turned");
        // Set before the optional turn, which starts from the current rotation, and set again in
        // the second round. The turn north takes two frames, so one step leaves the tower well off
        // north; the assertion below makes sure of it.
        tower.GetTransform().SetRotation(engine::Quaternion::FromZDegrees(120.0f));
        if (turnNorth) {
            tower.Animator().RotateNorth();
        }
        runtime.Step(kFrame);
        ASSERT_GT(std::abs(tower.GetTransform().Rotation().ZDegrees()), 30.0f);
        engine::DrawList list;
        // The number is read after the list is built, because what counts is how it stands when it
        // is drawn.
        list.Build(runtime);
        EXPECT_NEAR(number.Rotation().ZDegrees(), 0.0f, 1e-3f);
    }
}
