/*
 * Sets up the platform and decides in Initialize whether saved data is wiped. After that it reacts
 * to the back key in Tick and to focus changes through a subscription. Instance() stays null until
 * Initialize has done its work, since the pointer is set there last.
 */
#include "game/Systems/LoadManager.h"

#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "game/Systems/TimeManager.h"
#include "game/UI/Views/ViewManager.h"

LoadManager::~LoadManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void LoadManager::Initialize() {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Platform& platform = runtime.GetPlatform();
    platform.targetFrameRate = 60;
    platform.vSyncCount = 0;
    platform.backKeyQuitsApp = false;
    platform.multiTouchEnabled = false;
    platform.fullScreen = true;

    cheatsEnabled_ = settings_.cheatsEnabled;
    if (settings_.cheatsEnabled) {
        // A cheats build always starts from empty saved data.
        settings_.resetDataOnStart = true;
    }

    engine::PreferenceStore& prefs = runtime.Prefs();
    const int storedBuildCode = prefs.GetInt(BuildCodeKey, 0);
    // A store without the key reads 0, so with build code 1 a first start wipes and records 1. The
    // plain wipe below removes the code too, so the start after it reads 0 again.
    if (storedBuildCode != settings_.buildCode && settings_.resetDataOnNewBuild) {
        DeleteAllAndSetBuildCode();
    } else if (settings_.resetDataOnStart) {
        prefs.DeleteAll();
    }

    focusChanged_ =
        runtime.Input().OnFocusChanged.Subscribe(this, &LoadManager::OnApplicationFocus);
    instance_ = this;
}

void LoadManager::Tick() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!runtime.Input().BackKeyDown()) {
        return;
    }
    ViewManager* views = ViewManager::Instance();
    // Without a view manager nothing counts as closed, so Android still goes to the background.
    const bool closed = views != nullptr && views->TryCloseView();
    if (!closed && runtime.GetPlatform().IsAndroid()) {
        runtime.GetPlatform().MoveTaskToBack();
    }
}

void LoadManager::OnApplicationFocus(bool focus) {
    if (focus) {
        TimeManager::Resume(this);
        return;
    }
    TimeManager::Pause(this);
    if (ViewManager* views = ViewManager::Instance()) {
        views->Open(ViewType::Settings);
    }
}

void LoadManager::DeleteAllAndSetBuildCode() {
    engine::PreferenceStore& prefs = engine::Runtime::Current().Prefs();
    // The wipe removes the stored build code as well, so the code has to be written afterwards.
    prefs.DeleteAll();
    prefs.SetInt(BuildCodeKey, settings_.buildCode);
}
