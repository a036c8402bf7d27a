#pragma once
#include "engine/Math.h"

// One slot of a recycling grid: where data index `Index` sits in the content (y down from the
// content's top).
struct DynamicRect {
    engine::Rect mRect;
    int Index = 0;
    DynamicRect() = default;
    DynamicRect(float x, float y, float w, float h, int index) : mRect{x, y, w, h}, Index(index) {}
    bool Overlaps(const engine::Rect& r) const {
        return mRect.x < r.x + r.w && r.x < mRect.x + mRect.w && mRect.y < r.y + r.h && r.y < mRect.y + mRect.h;
    }
};
