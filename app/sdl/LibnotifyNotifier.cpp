#include "app/sdl/LibnotifyNotifier.h"

#include <libnotify/notify.h>

#include <system_error>

#include "engine/core/Log.h"

namespace app {

namespace {

NotifyUrgency ToUrgency(engine::NotificationUrgency urgency) {
    switch (urgency) {
        case engine::NotificationUrgency::Low:
            return NOTIFY_URGENCY_LOW;
        case engine::NotificationUrgency::Normal:
            return NOTIFY_URGENCY_NORMAL;
        case engine::NotificationUrgency::Critical:
            return NOTIFY_URGENCY_CRITICAL;
    }
    return NOTIFY_URGENCY_NORMAL;
}

// The bus's signals about our notices (closed, action) queue on the default main context, which
// nothing else here runs; they are dropped so they do not pile up over a long session.
void DropPendingSignals() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

}  // namespace

std::unique_ptr<engine::Notifier> LibnotifyNotifier::Open(const std::string& appName,
                                                          std::filesystem::path iconFolder,
                                                          engine::Log& log) {
    if (!notify_is_initted() && !notify_init(appName.c_str())) {
        log.Info("no desktop notifications: libnotify would not start");
        return std::make_unique<engine::NullNotifier>("libnotify would not start");
    }
    return std::unique_ptr<engine::Notifier>(new LibnotifyNotifier(std::move(iconFolder)));
}

LibnotifyNotifier::~LibnotifyNotifier() {
    // Notices on screen stay there; only our handles on them go.
    for (auto& [id, notice] : shown_) {
        g_object_unref(notice);
    }
    DropPendingSignals();
}

std::string LibnotifyNotifier::IconFor(const std::string& name) const {
    if (name.empty() || iconFolder_.empty()) {
        return name;
    }
    std::error_code error;
    const std::filesystem::path file =
        std::filesystem::absolute(iconFolder_ / (name + ".svg"), error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        return name;
    }
    return "file://" + file.string();
}

engine::Result<engine::NotificationId> LibnotifyNotifier::Show(const engine::Notification& notice) {
    DropPendingSignals();
    const std::string icon = IconFor(notice.icon);
    NotifyNotification* shown = notify_notification_new(notice.title.c_str(), notice.text.c_str(),
                                                        icon.empty() ? nullptr : icon.c_str());
    notify_notification_set_urgency(shown, ToUrgency(notice.urgency));
    if (!icon.empty()) {
        // The large picture beside the text, the same icon as the small one.
        notify_notification_set_hint_string(shown, "image-path", icon.c_str());
    }
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
        std::string line = "the desktop's notification server did not take the notice";
        if (error != nullptr) {
            line += std::string(": ") + error->message;
            g_error_free(error);
        }
        g_object_unref(shown);
        return engine::Fail(line);
    }
    gint id = 0;
    g_object_get(shown, "id", &id, nullptr);
    const auto key = static_cast<engine::NotificationId>(id);
    if (auto old = shown_.find(key); old != shown_.end()) {
        g_object_unref(old->second);
        shown_.erase(old);
    }
    shown_.emplace(key, shown);
    return engine::Result<engine::NotificationId>::Success(key);
}

void LibnotifyNotifier::Close(engine::NotificationId id) {
    const auto found = shown_.find(id);
    if (found == shown_.end()) {
        return;
    }
    // A notice the user dismissed or the server let expire is gone already; the error says only
    // that.
    GError* error = nullptr;
    if (!notify_notification_close(found->second, &error) && error != nullptr) {
        g_error_free(error);
    }
    g_object_unref(found->second);
    shown_.erase(found);
    DropPendingSignals();
}

}  // namespace app
