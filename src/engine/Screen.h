#pragma once
#include "engine/Math.h"

namespace engine {

// The portrait design space and where it sits in the window (letterboxed).
struct Screen {
    static constexpr int kDesignWidth = 720;
    static constexpr int kDesignHeight = 1280;
    static int windowWidth; // in Screen.cpp, with their reset
    static int windowHeight;
    static void Reset() {
        windowWidth = kDesignWidth;
        windowHeight = kDesignHeight;
    }

    // The letterbox: scale and offset from design space to window pixels.
    static float Scale() {
        float sx = windowWidth / float(kDesignWidth), sy = windowHeight / float(kDesignHeight);
        return sx < sy ? sx : sy;
    }
    static Vec2 Offset() {
        float s = Scale();
        return {(windowWidth - kDesignWidth * s) / 2, (windowHeight - kDesignHeight * s) / 2};
    }
    static Vec2 WindowToDesign(Vec2 p) {
        Vec2 o = Offset();
        float s = Scale();
        return {(p.x - o.x) / s, (p.y - o.y) / s};
    }
};

} // namespace engine
