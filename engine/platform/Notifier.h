// The desktop's notification service as the game sees it: show a notice now and close one shown
// before. Servers show notices at once and keep no schedule, so whoever wants a notice at a time
// keeps the time and shows it then. Without a server (headless runs, CI) Show fails with one line
// and the caller carries on.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// How insistently the server presents a notice: low ones may be only listed, critical ones stay
// until dismissed.
enum class NotificationUrgency : uint8_t { Low, Normal, Critical };

struct Notification {
    std::string title;
    std::string text;
    // An icon name of the desktop's theme; the backend may resolve it to a file of its own.
    std::string icon;
    NotificationUrgency urgency = NotificationUrgency::Normal;
};

// The server's number for a shown notice, to close it by.
using NotificationId = uint32_t;

class Notifier {
public:
    virtual ~Notifier() = default;

    virtual Result<NotificationId> Show(const Notification& notice) = 0;
    // Takes a shown notice off the screen; a notice the user already dismissed is no error.
    virtual void Close(NotificationId id) = 0;
    virtual std::string Name() const = 0;
};

// Where no notification server is: every notice is refused with the same line.
class NullNotifier final : public Notifier {
public:
    explicit NullNotifier(std::string reason = "no notification server in this run")
        : reason_(std::move(reason)) {}

    Result<NotificationId> Show(const Notification&) override { return Fail(reason_); }
    void Close(NotificationId) override {}
    std::string Name() const override { return "none"; }

private:
    std::string reason_;
};

}  // namespace engine
