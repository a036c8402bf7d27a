#pragma once

namespace engine {

// Short vibrations, for a merge and a payout. Through SDL's haptics where the device has one
// (a phone's vibrator on Android); without one each request is logged, so a desktop and the
// tests see what a phone would have felt. The setting "vibration" (on by default) turns them off.
class Haptics {
public:
    // With a window, as the renderer and the sound open; false when no haptic device answers.
    static bool Open(bool enabled);
    static void Close();
    static bool HasDevice();
    static void Vibrate(int milliseconds);
    // Vibrations asked for and allowed by the setting since start, felt or logged.
    static int Requests();
    static void Reset();
};

} // namespace engine
