// The per-game state that the game's classes keep in statics so that any object reaches it: each
// manager's Instance(), the static events (TowerManager::OnTowerAdded, ...), the path's distances,
// the shared settings pointers and the pause holders. Each such static is declared with one of the
// Session* types below, which lists it; the game scene owns one GameSession, which puts every
// listed static back to its start value when the session begins and again when it ends. So a
// game built after another in the same process starts with no handler, instance or value of the
// one before, and a static that is not declared this way is not per-game state.
#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

// One listed piece of per-game state. Constructing one puts it on the list (statics at program
// start), destroying one takes it off.
class SessionState {
public:
    SessionState(const SessionState&) = delete;
    SessionState& operator=(const SessionState&) = delete;

    // Back to how a new game finds it.
    virtual void ResetForSession() = 0;

protected:
    SessionState();
    ~SessionState();
};

// A static event whose handlers belong to one game: a new session starts with none.
template <class... Args>
class SessionEvent final : public engine::Event<Args...>, public SessionState {
public:
    SessionEvent() = default;
    void ResetForSession() override { this->DisconnectAll(); }
};

// A static value of one game (an Instance pointer, a distance, a holder set): a new session starts
// with the value it was declared with. Reads and assignments go through as to a plain variable.
template <class T>
class SessionValue final : public SessionState {
public:
    SessionValue() requires std::is_default_constructible_v<T> : start_{}, value_{} {}
    explicit SessionValue(T start) : start_(start), value_(std::move(start)) {}

    SessionValue& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT: reads as the value it holds
    T& Get() { return value_; }
    const T& Get() const { return value_; }
    T operator->() const requires std::is_pointer_v<T> { return value_; }

    void ResetForSession() override { value_ = start_; }

private:
    const T start_;
    T value_;
};

// Owned by the game scene (its first object): while it lives, one game runs. Building it and
// destroying it both reset every listed static; a session built while another lives takes over,
// and the one it replaced then resets nothing when it goes.
class GameSession : public engine::Component {
public:
    GameSession();
    ~GameSession() override;

    static GameSession* Current() { return current_; }
    // Puts every listed static back to its start value.
    static void ResetAll();

private:
    static inline GameSession* current_ = nullptr;
};
