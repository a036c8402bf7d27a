#pragma once

namespace engine {

// Frame timing, written by the frame loop only.
struct Time {
    static inline float deltaTime = 0;             // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;                 // scaled seconds since start
    static inline double realtimeSinceStartup = 0; // real seconds since start
    static inline float fixedDeltaTime = 0.02f;
    // How far this frame stands past the last fixed step, in steps (0..1): what a body drawn
    // between physics steps moves on by.
    static inline float fixedStepFraction = 0;
    static inline float timeScale = 1;
    static inline long frameCount = 0;
};

} // namespace engine
