#pragma once
#include "engine/Stretch.h"

#include <cstdint>
#include <memory>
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
    // The same over each of `areas`, in one go.
    void FillSpans(const std::vector<PixelRect>& areas, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha,
                   const PixelRect& clip);

private:
    friend class BlendPicture;
    void* image_ = nullptr;
    PixelRect bounds_;
};

// A picture made ready for blending: premultiplied once, and the largest opaque rectangle around
// its middle found once, which is copied instead of blended when it is drawn at full alpha; or,
// where the middle is clear (a ring), the largest clear one, which is left out. A large middle of
// one colour (a panel, a ring) keeps no pixels: only the edges around it are kept, and it is filled.
class BlendPicture {
public:
    BlendPicture(const uint32_t* argb, int width, int height, int pitchPixels);
    ~BlendPicture();
    BlendPicture(const BlendPicture&) = delete;
    BlendPicture& operator=(const BlendPicture&) = delete;
    // Over `canvas` with its top-left corner at (x, y), at `alpha` (0..255), inside `clip`.
    void DrawOver(BlendCanvas& canvas, int x, int y, uint8_t alpha, const PixelRect& clip) const;
    // Over `canvas` stretched to `w` x `h` pixels, turned by `degrees` (anticlockwise on screen)
    // about its centre, which lands at (cx, cy); sampled bilinearly, at `alpha`, inside `clip`.
    void DrawTurned(BlendCanvas& canvas, float cx, float cy, float w, float h, float degrees, uint8_t alpha,
                    const PixelRect& clip) const;
    // This picture turned as DrawTurned puts it down, made once into a `boxWidth` x `boxHeight`
    // picture of its own with the centre at (cx, cy); none without pixman, or where the picture
    // is not kept whole.
    std::shared_ptr<BlendPicture> Turned(int boxWidth, int boxHeight, float cx, float cy, float w, float h,
                                         float degrees) const;
    // Every pixel kept, not only the edges around a middle of one colour: it can be turned.
    bool whole() const { return strips_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    PixelRect core() const { return core_; }
    PixelRect hole() const { return hole_; }

private:
    BlendPicture(std::vector<uint32_t> premultiplied, int width, int height);
    void prepare();
    // DrawTurned; `onClear`: onto a canvas that is clear wherever the picture lands.
    void turn(BlendCanvas& canvas, float cx, float cy, float w, float h, float degrees, uint8_t alpha, const PixelRect& clip,
              bool onClear) const;
    struct Strip {
        PixelRect at; // in the picture
        std::vector<uint32_t> pixels;
        void* image = nullptr;
    };
    std::vector<uint32_t> pixels_; // premultiplied; none where the picture is kept as strips
    int width_, height_;
    PixelRect core_; // every pixel in it is opaque
    PixelRect hole_; // every pixel in it is clear; empty where there is a core
    void* image_ = nullptr;
    std::vector<Strip> strips_; // the edges around a middle of one colour, where only they are kept
    uint32_t middle_ = 0;       // that colour, premultiplied
};

} // namespace engine
