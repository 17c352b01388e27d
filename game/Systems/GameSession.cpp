#include "game/Systems/GameSession.h"

#include <algorithm>
#include <vector>

namespace {

// Never freed: statics register during the program's start and take themselves off during its
// end, in an order no one controls, so the list must outlive them all.
std::vector<SessionState*>& Listed() {
    static auto* listed = new std::vector<SessionState*>();
    return *listed;
}

}  // namespace

SessionState::SessionState() {
    Listed().push_back(this);
}

SessionState::~SessionState() {
    std::erase(Listed(), this);
}

GameSession::GameSession() {
    ResetAll();
    current_ = this;
}

GameSession::~GameSession() {
    if (current_ != this) {
        return;
    }
    ResetAll();
    current_ = nullptr;
}

void GameSession::ResetAll() {
    for (SessionState* state : Listed()) {
        state->ResetForSession();
    }
}
