#pragma once

namespace engine {

// How long a window's frame loop rests after a frame. While anything moves, changes or is
// touched, frames come at the frame rate. Once a few frames in a row have shown nothing new,
// the loop rests until input arrives or the next timed wait is due, and never longer than
// kLongestRest, so that what changes by itself (a countdown's text) still shows in time.
class FramePacer {
public:
    static constexpr int kQuietFrames = 3;
    static constexpr double kLongestRest = 0.1;

    // `busy`: this frame drew, took input or has work that is polled every frame.
    // Returns the seconds to rest, counted from the start of this frame; `waitForInput` says
    // whether input may cut the rest short (a quiet loop) or not (one at the frame rate).
    double RestAfter(bool busy, double secondsToNextDue, int frameRate, bool& waitForInput);
    bool quiet() const { return quiet_ >= kQuietFrames; }

private:
    int quiet_ = 0;
};

} // namespace engine
