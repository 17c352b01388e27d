/*
 * Checks how a press picks one draggable among those under the pointer, and how the drag then
 * ends. The fixture puts a camera and an InputManager in a runtime, and fake draggables write each
 * offer and end into one shared log, so a test states the whole exchange as a list of texts. Most
 * tests move the pointer, step the runtime and then call the DragController directly; one sends
 * real presses through the event system. The last test loads DragSettings from the shipped file
 * and from files it writes itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Systems/Dragging/DragController.h"
#include "game/Systems/Dragging/DragSettings.h"
#include "game/Systems/Dragging/IDraggable.h"
#include "game/Systems/InputManager.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using Log = std::vector<std::string>;

// A layer number, not a mask: the filter takes it as 1u << 8, colliders take it as it is.
constexpr int kDragLayer = 8;

// A draggable that accepts or refuses as told, and picks itself up on a press as towers do.
class FakeDraggable : public engine::Component,
                      public IDraggable,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    // All fakes of a test write to the same log, which keeps the order of events between different
    // objects.
    FakeDraggable(Log& log, bool accepts) : accepts(accepts), log_(log) {}

    // Logs before it answers, so a refusal leaves a trace as well.
    bool BeginDrag() override {
        log_.push_back(Object().Name() + " offered");
        return accepts;
    }
    void EndDrag() override {
        log_.push_back(Object().Name() + " ended");
        // Calls back into the controller while it is still inside TryEndDrag. If the controller
        // still held the drag at that point, the two would call each other without end.
        if (endAgain) {
            InputManager::DragController()->TryEndDrag();
        }
    }
    // Asks the controller and does not start its own drag, so the object that gets the press need
    // not be the one that is dragged.
    void OnPointerDown(const engine::PointerEventData&) override {
        InputManager::DragController()->TryBeginDrag();
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        InputManager::DragController()->TryEndDrag();
    }

    bool accepts;
    // An end that ends drags again, as a view opening on the release does.
    bool endAgain = false;

private:
    Log& log_;
};

// The playfield camera (one world unit is 192 pixels) and the input manager over it.
class DraggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& eye = runtime_.CreateObject("Main Camera");
        eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera_ = &eye.AddComponent<engine::Camera>();
        // 1920 pixels at 192 to the unit make a view 10 units high and 5.625 wide.
        camera_->SetPixelSize(1080, 1920);
        engine::Camera::SetMain(camera_);
        DragSettings settings;
        // The mask has one bit per layer, here only bit 8, so colliders on other layers are not
        // offered.
        settings.dragFilter.layerMask = 1u << kDragLayer;
        // Has to exist before Drag() is used, since the controller is reached through
        // InputManager.
        runtime_.CreateObject("InputManager").AddComponent<InputManager>(camera_, settings);
    }

    // A draggable at the world point whose touch area is a child circle on the drag layer.
    FakeDraggable& Candidate(const std::string& name, Vector2 at, bool accepts = true,
                             int layer = kDragLayer) {
        SceneObject& object = runtime_.CreateObject(name);
        object.GetTransform().SetPosition(engine::Vector3{at});
        // The collider sits on a child while the draggable is added to the parent, so the
        // controller has to look up from the collider it finds.
        SceneObject& touch = runtime_.CreateObject("touch", &object);
        // With a radius of 0.5, spots up to 0.4 from the pointer all lie under it together and
        // compete for the press.
        touch.AddComponent<engine::CircleCollider2D>(0.5f).layer = layer;
        return object.AddComponent<FakeDraggable>(log_, accepts);
    }

    // Moves without pressing; the step lets the new position be taken in before the controller is
    // asked.
    void PointAt(Vector2 world) {
        driver_.PointerMoveWorld(world);
        runtime_.Step(1.0f / 60.0f);
    }

    DragController& Drag() { return *InputManager::DragController(); }

    engine::Runtime runtime_{{.echoLog = false}};
    engine::InputDriver driver_{runtime_.Input()};
    engine::Camera* camera_ = nullptr;
    Log log_;
};

}  // namespace

TEST_F(DraggingTest, OffersNearestFirstAndRefusalsFallThrough) {
    struct Spot {
        const char* name;
        Vector2 at;
        bool accepts;
        int layer = kDragLayer;
    };
    struct Case {
        const char* name;
        std::vector<Spot> spots;
        Log expected;  // offers at the press, then what ending the drag does
    };
    const Case cases[] = {
        {"the nearest accepts",
         {{"far", {0.3f, 0.0f}, true}, {"near", {0.1f, 0.0f}, true}},
         {"near offered", "near ended"}},
        {"the nearest refuses, the next one takes it",
         {{"near", {0.1f, 0.0f}, false}, {"mid", {0.2f, 0.0f}, true}, {"far", {0.3f, 0.0f}, true}},
         {"near offered", "mid offered", "mid ended"}},
        {"all refuse and nothing is dragged",
         {{"near", {0.1f, 0.0f}, false}, {"far", {0.3f, 0.0f}, false}},
         {"near offered", "far offered"}},
        {"of two at the same distance only the first found is offered",
         {{"first", {0.2f, 0.0f}, false}, {"second", {-0.2f, 0.0f}, true}},
         {"first offered"}},
        {"colliders off the filter's layers are no candidates",
         {{"other layer", {0.0f, 0.0f}, true, 3}, {"far", {0.3f, 0.0f}, true}},
         {"far offered", "far ended"}},
    };
    // The cases share one runtime and one log, so each clears the log first and removes its
    // objects at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        std::vector<SceneObject*> made;
        for (const Spot& spot : c.spots) {
            made.push_back(&Candidate(spot.name, spot.at, spot.accepts, spot.layer).Object());
        }
        PointAt({0.0f, 0.0f});
        Drag().TryBeginDrag();
        // Called in every case: where nothing was picked up it must add no entry, as the lists
        // without an "ended" show.
        Drag().TryEndDrag();
        EXPECT_EQ(log_, c.expected);
        for (SceneObject* object : made) {
            object->Destroy();
        }
        // Lets the destroyed objects go before the next case puts its own around the same point.
        runtime_.Step(1.0f / 60.0f);
    }
}

TEST_F(DraggingTest, OneObjectWithTwoTouchAreasIsOfferedOnce) {
    // Refuses on purpose: an accepted offer would end the search, and a second offer to the same
    // object would go unseen.
    FakeDraggable& tower = Candidate("tower", {0.1f, 0.0f}, false);
    SceneObject& second = runtime_.CreateObject("second touch", &tower.Object());
    second.AddComponent<engine::CircleCollider2D>(0.5f).layer = kDragLayer;
    // A touch area on a root object has no draggable above it.
    runtime_.CreateObject("loose").AddComponent<engine::CircleCollider2D>(0.5f).layer = kDragLayer;
    PointAt({0.0f, 0.0f});
    Drag().TryBeginDrag();
    EXPECT_EQ(log_, (Log{"tower offered"}));
}

TEST_F(DraggingTest, OneDragAtATimeUntilItEnds) {
    Candidate("held", {0.1f, 0.0f});
    Candidate("other", {0.2f, 0.0f});
    PointAt({0.0f, 0.0f});
    Drag().TryBeginDrag();
    // Now "other" is right under the pointer and "held" is 0.1 away, so a second drag would show
    // up as "other offered".
    PointAt({0.2f, 0.0f});
    Drag().TryBeginDrag();
    EXPECT_EQ(log_, (Log{"held offered"})) << "a press during a drag starts no second one";
    Drag().TryEndDrag();
    Drag().TryEndDrag();
    EXPECT_EQ(log_, (Log{"held offered", "held ended"})) << "a second end does nothing";
    // The pointer has not moved since, so "other" is still the nearest and gets the offer.
    Drag().TryBeginDrag();
    EXPECT_EQ(log_.back(), "other offered") << "after the end a new drag can begin";
}

TEST_F(DraggingTest, ADeactivatedDraggableIsForgottenWithoutAnEnd) {
    FakeDraggable& held = Candidate("held", {0.0f, 0.0f});
    FakeDraggable& bystander = Candidate("bystander", {3.0f, 0.0f});
    PointAt({0.0f, 0.0f});
    Drag().TryBeginDrag();
    // The bystander is not the one being dragged, so this call and the next cover both answers to
    // the controller's comparison.
    Drag().CheckDeactivated(&bystander);
    Drag().CheckDeactivated(&held);
    Drag().TryEndDrag();
    // No "held ended": the drag is dropped without calling EndDrag, and the TryEndDrag above finds
    // nothing to end.
    EXPECT_EQ(log_, (Log{"held offered"}));
    Drag().TryBeginDrag();
    EXPECT_EQ(log_.back(), "held offered") << "idle again, so a press drags";
}

TEST_F(DraggingTest, AnEndThatEndsDragsAgainEndsOnce) {
    FakeDraggable& held = Candidate("held", {0.0f, 0.0f});
    held.endAgain = true;
    PointAt({0.0f, 0.0f});
    Drag().TryBeginDrag();
    Drag().TryEndDrag();
    // The nested call comes after the entry is logged, so ending twice would show as a second
    // "held ended".
    EXPECT_EQ(log_, (Log{"held offered", "held ended"}));
}

TEST_F(DraggingTest, AFingerPressesAndReleasesThroughTheEventSystem) {
    // Two towers overlap; the nearer refuses, so the press drags the other one.
    Candidate("near", {0.1f, 0.0f}, false);
    Candidate("far", {0.4f, 0.0f});
    driver_.PointerDownWorld({0.0f, 0.0f});
    runtime_.Step(1.0f / 60.0f);
    // From here the pointer is outside both touch circles: (1, 1) is about 1.17 from "far" with
    // its radius of 0.5. The release below must end the drag all the same.
    driver_.PointerMoveWorld({1.0f, 1.0f});
    runtime_.Step(1.0f / 60.0f);
    EXPECT_EQ(log_, (Log{"near offered", "far offered"}));
    driver_.PointerUpWorld({1.0f, 1.0f});
    runtime_.Step(1.0f / 60.0f);
    EXPECT_EQ(log_, (Log{"near offered", "far offered", "far ended"}));
}

TEST(DragSettingsTest, LoadsTheShippedFileAndRefusesBadFilters) {
    auto sounds =
        SoundLibrary::Load(std::filesystem::path(TIERFALL_CONTENT_DIR) / "sounds" / "sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.Error();
    auto shipped = DragSettings::Load(TIERFALL_CONTENT_DIR, sounds.Value());
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    // Layers 8 and 9 give the bits 256 and 512.
    EXPECT_EQ(shipped.Value().dragFilter.layerMask, (1u << 8) | (1u << 9));
    EXPECT_FALSE(shipped.Value().dragFilter.includeTriggers);
    EXPECT_EQ(shipped.Value().snapSound, sounds.Value().Find("Snap"));
    EXPECT_EQ(shipped.Value().mergeSound, sounds.Value().Find("Merge"));

    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tierfall-drag-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "settings");
    struct Case {
        const char* filter;
        const char* sound;
        std::string error;  // empty when the file is fine
    };
    // The first case takes both ends of the allowed range, 0 and 31. The others each break one
    // thing: a layer past 31, a fraction, a missing field and an unknown sound.
    const Case cases[] = {
        {R"({"layers": [0, 31], "includeTriggers": true})", "Snap", ""},
        {R"({"layers": [32], "includeTriggers": false})", "Snap",
         "dragFilter.layers must hold whole layer numbers from 0 to 31"},
        {R"({"layers": [1.5], "includeTriggers": false})", "Snap",
         "dragFilter.layers must hold whole layer numbers from 0 to 31"},
        {R"({"layers": [8]})", "Snap", "dragFilter.includeTriggers"},
        {R"({"layers": [8], "includeTriggers": false})", "Nope",
         "snapSound names an unknown sound \"Nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The stream is a temporary, so it is closed and the file fully written before Load reads
        // it. Opening it again replaces the file of the case before.
        std::ofstream(root / "settings" / "DragSettings.json")
            << R"({"dragFilter": )" << c.filter << R"(, "scaleFactor": 1.2, "scaleDuration": 0.1,
                  "snapDuration": 0.2, "dragSpeed": 15, "snapSound": ")"
            << c.sound << R"(", "mergeSound": "Merge"})";
        auto loaded = DragSettings::Load(root, sounds.Value());
        if (c.error.empty()) {
            ASSERT_TRUE(loaded.Ok()) << loaded.Error();
            // Layer 0 is bit 0 and layer 31 the top bit of a 32-bit mask; the literals are
            // unsigned so that the shift by 31 stays in range.
            EXPECT_EQ(loaded.Value().dragFilter.layerMask, 1u | (1u << 31));
            EXPECT_TRUE(loaded.Value().dragFilter.includeTriggers);
            EXPECT_FLOAT_EQ(loaded.Value().dragSpeed, 15.0f);
        } else {
            ASSERT_FALSE(loaded.Ok());
            // A refusal has to name the file as well as the field, so that whoever edits the data
            // can find the place.
            EXPECT_NE(loaded.Error().find("DragSettings.json"), std::string::npos)
                << loaded.Error();
            EXPECT_NE(loaded.Error().find(c.error), std::string::npos) << loaded.Error();
        }
    }
    std::filesystem::remove_all(root);
}
