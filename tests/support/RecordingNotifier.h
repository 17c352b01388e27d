// A notification server for tests: keeps every notice shown and every id closed, numbers notices
// from 1 as servers do, and refuses them all when `refuse` is set.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Notifier.h"

class RecordingNotifier final : public engine::Notifier {
public:
    struct Shown {
        engine::NotificationId id;
        engine::Notification notice;
    };

    std::vector<Shown> shown;
    std::vector<engine::NotificationId> closed;
    bool refuse = false;

    engine::Result<engine::NotificationId> Show(const engine::Notification& notice) override {
        if (refuse) {
            return engine::Fail("no server on the bus");
        }
        shown.push_back({++lastId_, notice});
        return engine::Result<engine::NotificationId>::Success(lastId_);
    }
    void Close(engine::NotificationId id) override { closed.push_back(id); }
    std::string Name() const override { return "recording"; }

private:
    engine::NotificationId lastId_ = 0;
};
