#pragma once
#include "engine/Stretch.h"

#include <cstdint>
#include <vector>

namespace engine {

// Blending onto a software canvas by pixman (SIMD, several times SDL's per-pixel blend), where
// the build has it (Available); elsewhere these do nothing and SDL blends.
namespace CanvasBlend {
bool Available();
} // namespace CanvasBlend

// ARGB pixels (0xAARRGGBB, not premultiplied) drawn onto by the pictures below. It does not own
// them.
class BlendCanvas {
public:
    explicit BlendCanvas(const PixelView& pixels);
    ~BlendCanvas();
    BlendCanvas(const BlendCanvas&) = delete;
    BlendCanvas& operator=(const BlendCanvas&) = delete;
    // `color` at `alpha` (0..255) over the pixels of `area` that lie inside `clip`. At 255 a
    // plain fill, through the cache: SDL's own fill writes past it, so that the pictures blended
    // onto a fill next read it back from memory.
    void FillOver(PixelRect area, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, const PixelRect& clip);

private:
    friend class BlendPicture;
    void* image_ = nullptr;
    PixelRect bounds_;
};

// A picture made ready for blending: premultiplied once, and the largest opaque rectangle around
// its middle found once, which is copied instead of blended when it is drawn at full alpha; or,
// where the middle is clear (a ring), the largest clear one, which is left out.
class BlendPicture {
public:
    BlendPicture(const uint32_t* argb, int width, int height, int pitchPixels);
    ~BlendPicture();
    BlendPicture(const BlendPicture&) = delete;
    BlendPicture& operator=(const BlendPicture&) = delete;
    // Over `canvas` with its top-left corner at (x, y), at `alpha` (0..255), inside `clip`.
    void DrawOver(BlendCanvas& canvas, int x, int y, uint8_t alpha, const PixelRect& clip) const;
    PixelRect core() const { return core_; }
    PixelRect hole() const { return hole_; }

private:
    std::vector<uint32_t> pixels_; // premultiplied
    int width_, height_;
    PixelRect core_; // every pixel in it is opaque
    PixelRect hole_; // every pixel in it is clear; empty where there is a core
    void* image_ = nullptr;
};

} // namespace engine
