#include "app/HeadlessRunner.h"

#include <cmath>

#include "app/bot/PlayBot.h"

void HeadlessRunner::Run(double seconds) {
    const auto frames = static_cast<int64_t>(std::llround(seconds / kStep));
    for (int64_t i = 0; i < frames; ++i) {
        if (bot_ != nullptr) {
            bot_->Step();
        }
        app_.Step(kStep);
    }
}
