/*
 * Chooses the rest after each frame from a count of quiet frames in a row.
 */
#include "engine/FramePacer.h"

#include <algorithm>

namespace engine {

double FramePacer::RestAfter(bool busy, double secondsToNextDue, int frameRate, bool& waitForInput) {
    // Stops at kQuietFrames, so it cannot overflow; one busy frame starts it again from 0.
    quiet_ = busy ? 0 : std::min(quiet_ + 1, kQuietFrames);
    const double frame = frameRate > 0 ? 1.0 / frameRate : 0;
    waitForInput = quiet();
    if (!quiet()) return frame;
    return std::clamp(secondsToNextDue, frame, kLongestRest);
}

} // namespace engine
