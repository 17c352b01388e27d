// The desktop game's notices through libnotify: the session bus's notification server shows them
// under the game's name, and closes them when asked. Nothing connects to the bus until the first
// notice, so a game that never leaves focus during a cooldown never touches it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/Notifier.h"

typedef struct _NotifyNotification NotifyNotification;

namespace engine {
class Log;
}

namespace app {

class LibnotifyNotifier final : public engine::Notifier {
public:
    // `appName` is what servers list and group the notices by. An icon named N is sent as the file
    // `iconFolder`/N.svg when there is one (a game run from its build folder has no installed
    // theme icon), else by name. When libnotify will not start, one log line and no notices.
    static std::unique_ptr<engine::Notifier> Open(const std::string& appName,
                                                  std::filesystem::path iconFolder,
                                                  engine::Log& log);

    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;
    ~LibnotifyNotifier() override;

    engine::Result<engine::NotificationId> Show(const engine::Notification& notice) override;
    void Close(engine::NotificationId id) override;
    std::string Name() const override { return "libnotify"; }

private:
    explicit LibnotifyNotifier(std::filesystem::path iconFolder)
        : iconFolder_(std::move(iconFolder)) {}
    std::string IconFor(const std::string& name) const;

    std::filesystem::path iconFolder_;
    // The notices shown and not yet closed: libnotify closes a notice through its object.
    std::map<engine::NotificationId, NotifyNotification*> shown_;
};

}  // namespace app
