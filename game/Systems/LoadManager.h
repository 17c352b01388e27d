// App-wide settings of the game: frame rate and display switches, the reset of saved data when a
// new build is installed, and the developer cheats switch. The first manager that ScriptLoader
// initializes, since its reset must happen before anyone reads saved state.
#pragma once

#include "Systems/Manager.h"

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
    // Deletes every saved key, then records this build's code as the one the data was reset for.
    void DeleteAllAndSetBuildCode();
    // A design-time step when preparing a new build; never called in play.
    void IncreaseBuildCode() { ++settings_.buildCode; }

    const Settings& GetSettings() const { return settings_; }

private:
    static inline LoadManager* instance_ = nullptr;
    static inline bool cheatsEnabled_ = false;
    Settings settings_;
};
