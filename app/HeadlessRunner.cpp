#include "HeadlessRunner.h"

#include <cmath>

void HeadlessRunner::Run(double seconds) {
    const auto frames = static_cast<int64_t>(std::llround(seconds / kStep));
    for (int64_t i = 0; i < frames; ++i) {
        app_.Step(kStep);
    }
}
