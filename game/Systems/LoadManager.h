// App-wide settings of the game: frame rate and display switches, the reset of saved data when a
// new build is installed, the developer cheats switch, the back key and the pause while the app
// is out of focus. The first manager that ScriptLoader initializes, since its reset must happen
// before anyone reads saved state.
#pragma once

#include "engine/core/Event.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

class LoadManager : public Manager {
public:
    static constexpr const char* BuildCodeKey = "BuildCode";

    struct Settings {
        bool resetDataOnStart = false;
        bool resetDataOnNewBuild = true;
        bool cheatsEnabled = false;
        int buildCode = 1;
    };

    explicit LoadManager(Settings settings) : settings_(settings) {}
    ~LoadManager() override;

    static LoadManager* Instance() { return instance_; }
    static bool CheatsEnabled() { return cheatsEnabled_; }

    void Initialize() override;
    // The back key closes the open view; on Android, with none to close, it sends the app to the
    // background.
    void Tick() override;
    // Deletes every saved key, then records this build's code as the one the data was reset for.
    void DeleteAllAndSetBuildCode();
    // A design-time step when preparing a new build; never called in play.
    void IncreaseBuildCode() { ++settings_.buildCode; }

    const Settings& GetSettings() const { return settings_; }

private:
    // Losing focus pauses the game and opens the settings, whose own pause outlasts the return.
    void OnApplicationFocus(bool focus);

    static inline SessionValue<LoadManager*> instance_{nullptr};
    static inline SessionValue<bool> cheatsEnabled_{false};
    Settings settings_;
    engine::ScopedConnection focusChanged_;
};
