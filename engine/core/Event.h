// A synchronous event that its owner raises and handlers subscribe to; game objects keep
// ScopedConnections, so that tearing a scene down leaves no handler behind.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/InplaceFunction.h"

namespace engine {

namespace detail {

// The part of an event that a connection reaches without knowing the handler's signature.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Disconnect(uint64_t id) = 0;
    virtual bool IsConnected(uint64_t id) const = 0;
};

}  // namespace detail

// Identifies one subscription. It is only a handle: copying or dropping it changes nothing.
// Disconnecting twice, or after the event itself is gone, does nothing.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> core, uint64_t id)
        : core_(std::move(core)), id_(id) {}

    void Disconnect() {
        if (auto core = core_.lock()) {
            core->Disconnect(id_);
        }
        core_.reset();
    }
    bool Connected() const {
        auto core = core_.lock();
        return core && core->IsConnected(id_);
    }

private:
    std::weak_ptr<detail::EventCore> core_;
    uint64_t id_ = 0;
};

// Owns a subscription: disconnects it on destruction and when another one is assigned.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection)  // NOLINT: taking over a subscription reads naturally
        : connection_(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    void Disconnect() { connection_.Disconnect(); }
    bool Connected() const { return connection_.Connected(); }

private:
    Connection connection_;
};

// Handlers run in subscription order. One may disconnect itself or others while the event is
// being raised (those removed are not called afterwards) and subscribe new ones (called from the
// next raise on).
template <class... Args>
class Event {
public:
    // Room for a lambda capturing a few pointers, or an object and a member function.
    static constexpr size_t kHandlerCapacity = 32;
    using Handler = InplaceFunction<void(Args...), kHandlerCapacity>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Subscribe(Handler handler) {
        if (!core_) {
            core_ = std::make_shared<Core>();
        }
        return Connection(core_, core_->Add(std::move(handler)));
    }

    template <class T>
    Connection Subscribe(T* object, void (T::*method)(Args...)) {
        return Subscribe([object, method](Args... args) { (object->*method)(args...); });
    }

    // Calls every handler subscribed before this call, in order. A handler disconnected during
    // the raise is not called afterwards; one subscribed during it waits for the next raise.
    void Raise(Args... args) {
        if (!core_) {
            return;
        }
        // Held so that a handler destroying the event's owner does not pull the list away.
        std::shared_ptr<Core> core = core_;
        ++core->raising;
        const size_t count = core->handlers.size();
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = core->handlers[i];
            if (slot.id != 0) {
                slot.handler(args...);
            }
        }
        if (--core->raising == 0) {
            core->Settle();
        }
    }

    size_t HandlerCount() const { return core_ ? core_->live : 0; }

    // Drops every handler at once; their connections read as disconnected. A raise in progress
    // finishes with the handlers it started with.
    void DisconnectAll() { core_.reset(); }

private:
    struct Slot {
        uint64_t id = 0;  // 0 once disconnected during a raise
        Handler handler;
    };

    class Core final : public detail::EventCore {
    public:
        uint64_t Add(Handler handler) {
            const uint64_t id = nextId++;
            // The list is not grown during a raise: a handler may be running from it.
            (raising > 0 ? pending : handlers).push_back({id, std::move(handler)});
            ++live;
            return id;
        }

        void Disconnect(uint64_t id) override {
            if (id == 0) {
                return;
            }
            auto sameId = [id](const Slot& s) { return s.id == id; };
            auto it = std::find_if(handlers.begin(), handlers.end(), sameId);
            if (it != handlers.end()) {
                if (raising > 0) {
                    // It may be the handler now running: destroy it once the raise is over.
                    it->id = 0;
                    hasDisconnected = true;
                } else {
                    handlers.erase(it);
                }
                --live;
                return;
            }
            auto waiting = std::find_if(pending.begin(), pending.end(), sameId);
            if (waiting != pending.end()) {
                pending.erase(waiting);
                --live;
            }
        }

        bool IsConnected(uint64_t id) const override {
            auto sameId = [id](const Slot& s) { return s.id == id; };
            return id != 0 && (std::any_of(handlers.begin(), handlers.end(), sameId) ||
                               std::any_of(pending.begin(), pending.end(), sameId));
        }

        // After the outermost raise: drop the disconnected, take in the subscribed.
        void Settle() {
            if (hasDisconnected) {
                std::erase_if(handlers, [](const Slot& s) { return s.id == 0; });
                hasDisconnected = false;
            }
            if (!pending.empty()) {
                for (Slot& s : pending) {
                    handlers.push_back(std::move(s));
                }
                pending.clear();
            }
        }

        std::vector<Slot> handlers;
        std::vector<Slot> pending;
        uint64_t nextId = 1;
        size_t live = 0;
        int raising = 0;
        bool hasDisconnected = false;
    };

    std::shared_ptr<Core> core_;
};

}  // namespace engine
