#include "engine/Renderer.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/CanvasBlend.h"
#include "engine/FrameDamage.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Painter.h"
#include "engine/ProcessReset.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Stretch.h"
#include "engine/UITree.h"
#include "engine/World.h"
#include "engine/WorldDrawable.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_set>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
SDL_Surface* gCanvas = nullptr;  // software drawing: the picture, kept between frames
void* gCanvasPixels = nullptr;   // its pixels: zero pages until first drawn (a headless start never draws)
float gCanvasScale = 1;          // the canvas's pixels to a design pixel: above 1 for an output larger than the design
SDL_Surface* gSurface = nullptr; // headless: the picture shown, when not the canvas itself
std::unique_ptr<BlendCanvas> gBlendCanvas; // the canvas, where pixman blends onto it
int gGeneration = 0;             // textures of an older renderer are gone with it
bool gCacheSprites = true;       // scaled and tinted sprites drawn from a copy made once
bool gDirectCopies = true;       // opaque pictures copied unblended, no clear under an opaque fill
FrameRecord gShown;              // the drawing calls of the picture on screen
FrameRecord gNext;               // this frame's, recorded into the space of an older one
bool gShownValid = false;        // false: the next frame is drawn whole
uint64_t gDrawnFrames = 0;
uint64_t gPartlyDrawnFrames = 0;
bool gPaused = false;
std::vector<const WorldDrawable*> gWorldItems; // this frame's, in drawing order: kept to spare an allocation
std::string gPendingShot;        // windowed: written by the next Render, before it is shown

bool writeShot(const std::string& path) {
    std::string error = "nothing to read";
    const Bitmap shot = Renderer::Capture();
    bool ok = shot.width > 0 && Resources::SavePng(shot, path, error);
    if (!ok) Log::Error("Renderer cannot save the screenshot \"" + path + "\": " + error);
    return ok;
}

// A sprite drawn at one size, tint and turn, made once so the frame copies it 1:1.
struct Baked {
    int w, h;
    uint32_t rgb;
    float degrees;
    SDL_Texture* texture = nullptr; // none yet (asked for once only), or let go where pixman alone draws the copy
    uint64_t lastUse = 0;
    std::shared_ptr<BlendPicture> blendable; // its pixels, read back once it is made (or, turned by pixman, its only copy)
    int asked = 0; // times drawn
    uint64_t lastFrame = 0; // the frame it was last drawn in
};

struct TextureHandle {
    SDL_Texture* texture; // none once pixman draws the picture alone: made again when SDL is to draw it
    int generation;
    bool opaque;              // every pixel has full alpha: copied without blending
    std::vector<Baked> baked; // the most recently used few
    std::shared_ptr<BlendPicture> blendable; // made when first blended 1:1
    uint64_t sdlFrame = 0; // the frame SDL last drew from the texture
    bool anySize = false;  // a picture drawn at any size
    bool turned = false;   // drawn turned at least once
};

bool opaque(const Bitmap& b) {
    return std::all_of(b.pixels.begin(), b.pixels.end(), [](uint32_t p) { return p >> 24 == 255; });
}

// An opaque picture at full alpha, not turned, puts down exactly its own pixels: the software
// renderer's per-pixel blending would give the same for far more work.
void setBlend(SDL_Texture* t, bool opaquePicture, Uint8 alpha, float degrees) {
    const bool copy = gDirectCopies && opaquePicture && alpha == 255 && degrees == 0;
    SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}
uint64_t gUses = 0; // a clock for the baked copies' last use
size_t gLetGoBytes = 0; // pixels let go since the heap last handed its free pages back

// What a copy holds, as it is let go.
void letGo(const Baked& b) {
    if (b.texture) SDL_DestroyTexture(b.texture);
    if (b.texture || b.blendable) gLetGoBytes += size_t(b.w) * size_t(b.h) * 4;
}

TextureHandle* handle(const Sprite& sprite) { return static_cast<TextureHandle*>(sprite.texture.get()); }

constexpr size_t kBakedPerSprite = 8;
constexpr size_t kPaintAtOnce = 256 * 256; // pixels
// Turned copies are few a picture: a spinning wheel's eight labels pass dozens of angles each,
// and a copy of each would be megabytes; a small picture is cheap to turn again.
constexpr size_t kTurnedPerSprite = 8;

SDL_Texture* uploaded(const Sprite& sprite) {
    SDL_Texture* t = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sprite.width(),
                                       sprite.height());
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, sprite.pixels().pixels.data(), sprite.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

std::unordered_set<TextureHandle*> gHandles; // every picture's, of this renderer and older ones

// The renderer's record of a picture, made with its texture on first use.
TextureHandle* handleOf(const Sprite& sprite) {
    if (sprite.texture && handle(sprite)->generation == gGeneration) return handle(sprite);
    if (sprite.width() == 0 || sprite.height() == 0) return nullptr;
    SDL_Texture* t = uploaded(sprite);
    if (!t) return nullptr;
    const bool isOpaque = opaque(sprite.pixels()); // before a picture drawn at any size lets them go
    sprite.DropPixels();
    int generation = gGeneration;
    auto* made = new TextureHandle{t, generation, isOpaque, {}, nullptr, gDrawnFrames, sprite.atAnySize()};
    gHandles.insert(made);
    sprite.texture = std::shared_ptr<void>(made, [](void* p) {
        auto* h = static_cast<TextureHandle*>(p);
        if (h->generation == gGeneration && gRenderer) {
            if (h->texture) SDL_DestroyTexture(h->texture);
            for (auto& b : h->baked)
                if (b.texture) SDL_DestroyTexture(b.texture);
        }
        gHandles.erase(h);
        delete h;
    });
    return made;
}

SDL_Texture* textureOf(const Sprite& sprite) {
    TextureHandle* h = handleOf(sprite);
    if (!h) return nullptr;
    if (!h->texture) {
        h->texture = uploaded(sprite);
        sprite.DropPixels();
    }
    h->sdlFrame = gDrawnFrames;
    return h->texture;
}

// The picture at its own size made ready for pixman, which draws it from then on: SDL's texture
// and the painted pixels (where they can be painted again) are let go.
const BlendPicture* blendableOf(const Sprite& sprite) {
    TextureHandle* h = handleOf(sprite);
    if (!h || !gBlendCanvas) return nullptr;
    if (!h->blendable) {
        h->blendable = std::make_shared<BlendPicture>(sprite.pixels().pixels.data(), sprite.width(), sprite.height(),
                                                      sprite.width());
        sprite.DropPixels();
        if (h->texture) SDL_DestroyTexture(h->texture);
        h->texture = nullptr;
        gLetGoBytes += size_t(sprite.width()) * size_t(sprite.height()) * 4;
    }
    return h->blendable.get();
}

// The size of a w x h picture turned by `degrees`: its bounding box.
void turnedSize(int w, int h, float degrees, int& bw, int& bh) {
    const double a = degrees * 3.14159265358979 / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    bw = int(std::ceil(w * c + h * s));
    bh = int(std::ceil(w * s + h * c));
}

// Draws `source` scaled, colour-modulated and turned into a new texture (w x h, or the box of
// the turned picture), exactly the pixels a scaled copy would put down before blending.
SDL_Texture* bake(SDL_Texture* source, int w, int h, uint32_t rgb, float degrees, std::shared_ptr<BlendPicture>& blendable) {
    int bw = w, bh = h;
    if (degrees != 0) turnedSize(w, h, degrees, bw, bh);
    SDL_Texture* target = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(gRenderer);
    if (SDL_SetRenderTarget(gRenderer, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 0);
    SDL_RenderClear(gRenderer);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb));
    SDL_SetTextureAlphaMod(source, 255);
    if (degrees == 0) {
        SDL_RenderCopy(gRenderer, source, nullptr, nullptr);
    } else {
        const SDL_FRect d{(bw - w) / 2.f, (bh - h) / 2.f, float(w), float(h)};
        SDL_RenderCopyExF(gRenderer, source, nullptr, &d, -degrees, nullptr, SDL_FLIP_NONE);
    }
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    if (gBlendCanvas) { // read back once, to be blended by pixman
        std::vector<uint32_t> pixels(size_t(bw) * size_t(bh));
        if (SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), bw * 4) == 0)
            blendable = std::make_shared<BlendPicture>(pixels.data(), bw, bh, bw);
    }
    SDL_SetRenderTarget(gRenderer, previous);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
    return target;
}

// A picture drawn at any size, painted at w x h pixels and then tinted and turned as above.
SDL_Texture* bakeAtSize(const Sprite& sprite, int w, int h, uint32_t rgb, float degrees,
                        std::shared_ptr<BlendPicture>& blendable) {
    const Bitmap pixels = sprite.PaintAt(w, h);
    if (pixels.width != w || pixels.height != h) return nullptr;
    SDL_Texture* painted = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!painted) return nullptr;
    SDL_UpdateTexture(painted, nullptr, pixels.pixels.data(), w * 4);
    SDL_SetTextureScaleMode(painted, SDL_ScaleModeLinear);
    SDL_Texture* out = bake(painted, w, h, rgb, degrees, blendable);
    SDL_DestroyTexture(painted);
    return out;
}

// A swinging box passes the same few dozen half-degree turns again and again: a small picture
// drawn at any size keeps that many turned copies, instead of turning one afresh at every step of
// its swing (a few MB at most; a larger one, as the wheel's hub, turns through every angle).
constexpr size_t kTurnedSmall = 64;
constexpr int kSmallTurnedPixels = 96 * 96;

// How many copies a picture keeps before its least recently used one goes.
size_t keptCopies(const Sprite& sprite, int w, int h, float degrees) {
    if (degrees == 0) return kBakedPerSprite;
    int bw = 0, bh = 0;
    turnedSize(w, h, degrees, bw, bh);
    return sprite.atAnySize() && bw * bh <= kSmallTurnedPixels ? kTurnedSmall : kTurnedPerSprite;
}

// The copy of that size, tint and turn, asked once more; a new one with nothing made yet where
// there is none, the least recently used let go to make room.
Baked& copyOf(const Sprite& sprite, int w, int h, uint32_t rgb, float degrees) {
    TextureHandle& record = *handle(sprite);
    ++gUses;
    for (auto& b : record.baked)
        if (b.w == w && b.h == h && b.rgb == rgb && b.degrees == degrees) {
            b.lastUse = gUses;
            b.lastFrame = gDrawnFrames;
            ++b.asked;
            return b;
        }
    if (record.baked.size() >= keptCopies(sprite, w, h, degrees)) {
        auto oldest = std::min_element(record.baked.begin(), record.baked.end(),
                                       [](const Baked& a, const Baked& b) { return a.lastUse < b.lastUse; });
        letGo(*oldest);
        record.baked.erase(oldest);
    }
    record.baked.push_back({w, h, rgb, degrees, nullptr, gUses, nullptr, 1, gDrawnFrames});
    return record.baked.back();
}

// The sprite at that size and tint, made on its second request (a size that changes every
// frame, as in a tween, is drawn scaled instead); none when it is not worth one yet. A picture
// drawn at any size is painted at its first.
const Baked* bakedOf(const Sprite& sprite, int w, int h, uint32_t rgb, float degrees) {
    // A swinging picture drawn at any size is turned from its copy painted at that size, not
    // painted again at each new turn.
    SDL_Texture* flat = nullptr;
    if (sprite.atAnySize() && degrees != 0)
        if (const Baked* unturned = bakedOf(sprite, w, h, rgb, 0)) flat = unturned->texture;
    auto make = [&](std::shared_ptr<BlendPicture>& blendable) -> SDL_Texture* {
        if (flat) {
            SDL_SetTextureScaleMode(flat, SDL_ScaleModeLinear); // turned smoothly, as the painted picture is
            SDL_Texture* turned = bake(flat, w, h, 0xFFFFFF, degrees, blendable);
            SDL_SetTextureScaleMode(flat, SDL_ScaleModeNearest);
            return turned;
        }
        // Painted afresh only upright: with no flat copy yet, a turned one comes from the
        // picture's own pixels.
        if (sprite.atAnySize() && degrees == 0) return bakeAtSize(sprite, w, h, rgb, degrees, blendable);
        SDL_Texture* source = textureOf(sprite);
        return source ? bake(source, w, h, rgb, degrees, blendable) : nullptr;
    };
    Baked& b = copyOf(sprite, w, h, rgb, degrees);
    // A small picture drawn at any size is painted at once; a large one, as a panel scaled by a
    // tween, waits for its size to be asked again.
    const bool large = size_t(w) * size_t(h) > kPaintAtOnce;
    const bool now = b.asked > 1 || (sprite.atAnySize() && !large);
    // A copy that pixman draws keeps pixman's pixels alone (on a canvas larger than the design
    // every picture is such a copy, a panel megabytes). SDL's stays where SDL draws from it: the
    // upright copy of a swinging picture, which it turns; an opaque one, which it copies at the
    // design size; every one in the plain way a comparison wants.
    const TextureHandle& record = *handle(sprite);
    const bool sdlDraws = !gDirectCopies || (degrees == 0 && ((sprite.atAnySize() && record.turned) ||
                                                              (gCanvasScale == 1 && record.opaque)));
    if (!b.texture && now && (!b.blendable || sdlDraws)) b.texture = make(b.blendable);
    if (b.texture && b.blendable && !sdlDraws) {
        SDL_DestroyTexture(b.texture);
        b.texture = nullptr;
        gLetGoBytes += size_t(w) * size_t(h) * 4;
    }
    return &b;
}

// Output pixels to a design pixel: above 1 where a graphics device draws a window larger than
// the design size.
float pixelScale() {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(gRenderer, &sx, &sy);
    return sx > 0 ? sx : 1;
}

Uint8 byte(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }
uint32_t rgbOf(Color c) { return uint32_t(byte(c.r)) << 16 | uint32_t(byte(c.g)) << 8 | byte(c.b); }

// The whole pixels SDL's software renderer covers for a rect given in floats: it cuts the
// fractions off.
SDL_Rect sdlPixels(Rect r) { return {int(r.x), int(r.y), int(r.w), int(r.h)}; }
// The same for a rect in design space on the canvas, which SDL scales first.
SDL_Rect canvasPixels(Rect r) {
    const float s = gCanvasScale;
    return sdlPixels({r.x * s, r.y * s, r.w * s, r.h * s});
}

class SdlPainter : public Painter {
public:
    float PixelScale() const override { return pixelScale(); }
    void FillRect(Rect dst, Color c) override {
        // A fill is put down by pixman, over the pixels SDL would fill.
        if (gBlendCanvas && gDirectCopies) {
            SDL_Rect r = canvasPixels(dst);
            SDL_RenderFlush(gRenderer);
            gBlendCanvas->FillOver({r.x, r.y, std::max(r.w, 1), std::max(r.h, 1)}, byte(c.r), byte(c.g), byte(c.b),
                                   byte(c.a), clip());
            return;
        }
        // An opaque fill needs no blending, which the software renderer pays for per pixel.
        SDL_SetRenderDrawBlendMode(gRenderer, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(gRenderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderFillRectF(gRenderer, &r);
    }
    void DrawSprite(const Sprite& sprite, Rect dst, Color tint, float degrees, float fill, FillMethod method) override {
        if (!handleOf(sprite) || fill <= 0) return;
        if (degrees != 0) handle(sprite)->turned = true;
        if (degrees != 0 && fill >= 1 && turnOnCanvas(sprite, dst, tint, degrees)) return;
        // A picture drawn at any size is always painted at the size it is shown, in output pixels;
        // the others are copied at those pixels too, so that a text made at them stays sharp.
        if ((gCacheSprites || sprite.atAnySize()) && fill >= 1) {
            const float scale = pixelScale();
            int w = int(std::lround(dst.w * scale)), h = int(std::lround(dst.h * scale));
            const uint32_t rgb = rgbOf(tint);
            bool plain = w == sprite.width() && h == sprite.height() && rgb == 0xFFFFFF && degrees == 0 && scale == 1;
            if (plain && !(handle(sprite)->opaque && tint.a >= 1)) {
                if (blendOnCanvas(blendableOf(sprite), dst, tint.a)) return;
            }
            if (!plain && w > 0 && h > 0)
                if (const Baked* copy = bakedOf(sprite, w, h, rgb, degrees); copy && (copy->texture || copy->blendable)) {
                    SDL_Texture* baked = copy->texture;
                    int bw = w, bh = h;
                    if (degrees != 0) turnedSize(w, h, degrees, bw, bh);
                    const Vec2 c = dst.Center();
                    const float dw = bw / scale, dh = bh / scale;
                    const Rect at{degrees != 0 ? c.x - dw / 2 : dst.x, degrees != 0 ? c.y - dh / 2 : dst.y, dw, dh};
                    const bool opaqueCopy = handle(sprite)->opaque && tint.a >= 1 && degrees == 0;
                    // SDL would stretch the copy by the pixel its rounding may lose at a scale.
                    if ((!opaqueCopy || scale != 1 || !baked) && blendOnCanvas(copy->blendable.get(), at, tint.a)) return;
                    if (!baked) return;
                    SDL_SetTextureAlphaMod(baked, byte(tint.a));
                    setBlend(baked, handle(sprite)->opaque, byte(tint.a), degrees);
                    const SDL_FRect d{at.x, at.y, at.w, at.h};
                    SDL_RenderCopyF(gRenderer, baked, nullptr, &d);
                    return;
                }
        }
        SDL_Texture* t = textureOf(sprite);
        if (!t) return;
        SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
        SDL_SetTextureAlphaMod(t, byte(tint.a));
        setBlend(t, handle(sprite)->opaque, byte(tint.a), degrees);
        SDL_Rect src{0, 0, sprite.width(), sprite.height()};
        fill = std::min(fill, 1.f);
        if (method == FillMethod::Horizontal) {
            src.w = int(std::lround(src.w * fill));
            dst.w *= fill;
        } else {
            int h = int(std::lround(src.h * fill));
            src.y = src.h - h;
            src.h = h;
            float dh = dst.h * fill;
            dst.y += dst.h - dh;
            dst.h = dh;
        }
        SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderCopyExF(gRenderer, t, &src, &d, -degrees, nullptr, SDL_FLIP_NONE);
    }
    void SetClip(const Rect* clip) override {
        if (!clip) {
            if (clipped_) SDL_RenderSetClipRect(gRenderer, nullptr);
            clipped_ = false;
            return;
        }
        const Rect p = PixelClip(*clip);
        SDL_Rect r{int(p.x), int(p.y), int(p.w), int(p.h)};
        SDL_RenderSetClipRect(gRenderer, &r);
        clipped_ = true;
        clip_ = r;
    }
    void DrawPolyline(const std::vector<Vec2>& pts, float width, Color c) override {
        if (pts.size() < 2) return;
        SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        std::vector<SDL_Vertex> verts;
        for (size_t i = 1; i < pts.size(); ++i) {
            Vec2 a = pts[i - 1], b = pts[i];
            Vec2 d = (b - a).Normalized();
            if (d.Length() == 0) continue;
            Vec2 n{-d.y * width / 2, d.x * width / 2};
            Vec2 q[4] = {a + n, a - n, b - n, b + n};
            int idx[6] = {0, 1, 2, 0, 2, 3};
            for (int k : idx) verts.push_back({{q[k].x, q[k].y}, col, {0, 0}});
        }
        if (!verts.empty()) SDL_RenderGeometry(gRenderer, nullptr, verts.data(), int(verts.size()), nullptr, 0);
    }

    void FillPolygon(const std::vector<Vec2>& pts, Color c) override {
        if (pts.size() < 3) return;
        if (gCanvas) return fillSpans(pts, c);
        const SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        std::vector<SDL_Vertex> verts;
        verts.reserve(pts.size());
        for (Vec2 p : pts) verts.push_back({{p.x, p.y}, col, {0, 0}});
        // A fan from the first point.
        std::vector<int> fan;
        fan.reserve((pts.size() - 2) * 3);
        for (int i = 1; i + 1 < int(pts.size()); ++i) fan.insert(fan.end(), {0, i, i + 1});
        SDL_RenderGeometry(gRenderer, nullptr, verts.data(), int(verts.size()), fan.data(), int(fan.size()));
    }

private:
    // SDL's software triangles cost several times a plain fill a pixel: a convex polygon is one
    // run of whole pixels a row (those whose centres it holds), filled as rectangles.
    // The rows are the canvas's own, however it is scaled.
    void fillSpans(const std::vector<Vec2>& pts, Color c) {
        const float s = gCanvasScale;
        float top = pts[0].y * s, bottom = top;
        for (Vec2 p : pts) top = std::min(top, p.y * s), bottom = std::max(bottom, p.y * s);
        const int first = int(std::ceil(top - 0.5f));
        int rows = 0;
        while (float(first + rows) + 0.5f < bottom) ++rows;
        lefts_.assign(size_t(rows), INFINITY);
        rights_.assign(size_t(rows), -INFINITY);
        // Edge by edge, over the rows whose centre line it crosses (one end at or above it, the
        // other below): a wedge's arc is many short edges, each crossing a few rows.
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec2 a = pts[i] * s, b = pts[(i + 1) % pts.size()] * s;
            const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            for (int y = std::max(first, int(std::ceil(lo - 0.5f))); y < first + rows && float(y) + 0.5f < hi; ++y) {
                const float x = a.x + (float(y) + 0.5f - a.y) * (b.x - a.x) / (b.y - a.y);
                float& left = lefts_[size_t(y - first)];
                float& right = rights_[size_t(y - first)];
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        spans_.clear();
        for (int r = 0; r < rows; ++r) {
            if (lefts_[size_t(r)] > rights_[size_t(r)]) continue; // no edge crosses the row's middle
            const int x0 = int(std::ceil(lefts_[size_t(r)] - 0.5f)), x1 = int(std::ceil(rights_[size_t(r)] - 0.5f));
            if (x1 > x0) spans_.push_back({x0, first + r, x1 - x0, 1});
        }
        if (spans_.empty()) return;
        // Pixman's fill keeps the rows in the cache for what is drawn over them next (SDL's
        // streams them past it), and blends a translucent one as the other fills are blended.
        if (gBlendCanvas && gDirectCopies) {
            SDL_RenderFlush(gRenderer);
            gBlendCanvas->FillSpans(spans_, byte(c.r), byte(c.g), byte(c.b), byte(c.a), clip());
            return;
        }
        // In design units that SDL's scaling (which truncates) turns back into exactly these pixels.
        sdlSpans_.clear();
        for (const PixelRect& r : spans_)
            sdlSpans_.push_back({(float(r.x) + 0.25f) / s, (float(r.y) + 0.25f) / s, (float(r.w) + 0.25f) / s, 1.25f / s});
        SDL_SetRenderDrawBlendMode(gRenderer, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(gRenderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
        SDL_RenderFillRectsF(gRenderer, sdlSpans_.data(), int(sdlSpans_.size()));
    }
    std::vector<float> lefts_, rights_; // each row's ends
    std::vector<PixelRect> spans_;
    std::vector<SDL_FRect> sdlSpans_;

    // Where drawing may land, in canvas pixels: rounded out as SDL rounds a scaled clip.
    PixelRect clip() const {
        if (!clipped_) return {0, 0, gCanvas->w, gCanvas->h};
        const float s = gCanvasScale;
        return {int(std::floor(clip_.x * s)), int(std::floor(clip_.y * s)), int(std::ceil(clip_.w * s)),
                int(std::ceil(clip_.h * s))};
    }
    // A picture at its own size blended onto the canvas by pixman at the pixels SDL would cover;
    // false: SDL draws it.
    bool blendOnCanvas(const BlendPicture* picture, Rect dst, float alpha) {
        if (!picture || !gBlendCanvas || !gDirectCopies) return false;
        const SDL_Rect at = canvasPixels(dst);
        SDL_RenderFlush(gRenderer);
        picture->DrawOver(*gBlendCanvas, at.x, at.y, byte(alpha), clip());
        return true;
    }
    // A turned picture of one size, untinted (a wheel's label), turned by pixman from its upright
    // pixels into a copy, which is drawn: a copy is made at each new turn (a slowing wheel gives
    // one every frame) and drawn the same in whatever parts the frame is drawn. False: drawn the
    // ways below.
    bool turnOnCanvas(const Sprite& sprite, Rect dst, Color tint, float degrees) {
        if (!gDirectCopies || sprite.atAnySize() || rgbOf(tint) != 0xFFFFFF) return false;
        const BlendPicture* upright = blendableOf(sprite);
        if (!upright || !upright->whole()) return false;
        const float s = gCanvasScale;
        const int w = int(std::lround(dst.w * s)), h = int(std::lround(dst.h * s));
        int bw = w, bh = h;
        turnedSize(w, h, degrees, bw, bh);
        // Centred on the whole pixels of the turned picture's box, where SDL puts them: a quarter
        // turn lands on the picture's own pixels, unblurred.
        const Vec2 c = dst.Center() * s;
        const SDL_Rect box = sdlPixels({c.x - float(bw) / 2, c.y - float(bh) / 2, float(bw), float(bh)});
        constexpr int kEdge = 2; // room for the smoothed edges
        Baked& copy = copyOf(sprite, w, h, 0xFFFFFF, degrees);
        if (!copy.blendable)
            copy.blendable = upright->Turned(bw + 2 * kEdge, bh + 2 * kEdge, float(bw) / 2 + kEdge, float(bh) / 2 + kEdge,
                                             dst.w * s, dst.h * s, degrees);
        if (!copy.blendable) return false;
        SDL_RenderFlush(gRenderer);
        copy.blendable->DrawOver(*gBlendCanvas, box.x - kEdge, box.y - kEdge, byte(tint.a), clip());
        return true;
    }
    bool clipped_ = false;
    SDL_Rect clip_{};
};

// The world's drawables in tree order, picked out of the active components again only when
// that list changes: most of the tree is interface.
const std::vector<const WorldDrawable*>& worldDrawables() {
    static ActivePick<const WorldDrawable> drawables;
    return drawables.Get([](Component* c) { return c->AsWorldDrawable(); });
}

void drawWorld(Painter& painter) {
    const Camera* cam = Camera::main;
    if (!cam) return;
    std::vector<const WorldDrawable*>& items = gWorldItems;
    items = worldDrawables();
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const WorldDrawable* d : items) d->DrawInWorld(painter, *cam);
}

// Whether the machine has a graphics device to draw with. Where it cannot tell, it assumes one.
bool hasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec);
#else
    return true;
#endif
}

// The canvas for an output of w x h pixels: at the design size, or larger for a larger output, so
// that pictures drawn at any size are painted at the pixels they are shown at; pixman blends onto
// it at any of them. Its pixels are zeroed by the system as they are first written: SDL's own
// surface would clear them all at once, pages a headless start never draws.
SDL_Renderer* openCanvas(int w, int h) {
    gCanvasScale = std::max(1.f, std::min(w / float(Screen::kDesignWidth), h / float(Screen::kDesignHeight)));
    const int cw = int(std::lround(Screen::kDesignWidth * gCanvasScale)), ch = int(std::lround(Screen::kDesignHeight * gCanvasScale));
    gCanvasPixels = std::calloc(size_t(cw) * size_t(ch), 4);
    if (!gCanvasPixels) return nullptr;
    gCanvas = SDL_CreateRGBSurfaceWithFormatFrom(gCanvasPixels, cw, ch, 32, cw * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!gCanvas) return nullptr;
    if (CanvasBlend::Available())
        gBlendCanvas = std::make_unique<BlendCanvas>(
            PixelView{static_cast<uint32_t*>(gCanvas->pixels), gCanvas->w, gCanvas->h, gCanvas->pitch});
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(gCanvas);
    if (r && gCanvasScale != 1) SDL_RenderSetScale(r, gCanvasScale, gCanvasScale);
    return r;
}

// Lets the renderer, its textures and the canvas (when there is one) go.
void closeCanvas() {
    if (gRenderer) {
        ++gGeneration; // SDL frees the textures with the renderer
        SDL_DestroyRenderer(gRenderer);
        gRenderer = nullptr;
    }
    gBlendCanvas.reset();
    if (gCanvas) SDL_FreeSurface(gCanvas);
    gCanvas = nullptr;
    std::free(gCanvasPixels);
    gCanvasPixels = nullptr;
    gCanvasScale = 1;
}

// A window that grew past the canvas draws again at its new size: a canvas copied larger would
// blur text and art.
void followWindow(int w, int h) {
    if (!gWindow || !gCanvas) return;
    const float scale = std::max(1.f, std::min(w / float(Screen::kDesignWidth), h / float(Screen::kDesignHeight)));
    if (std::lround(Screen::kDesignWidth * scale) == gCanvas->w && std::lround(Screen::kDesignHeight * scale) == gCanvas->h)
        return;
    closeCanvas();
    gRenderer = openCanvas(w, h);
    if (!gRenderer) Log::Error(std::string("Renderer cannot draw at the window's new size: ") + SDL_GetError());
}

// A pointer position from SDL in design space: a window drawn by SDL's renderer is letterboxed
// by it, events included; one with our canvas gets window coordinates.
Vec2 pointerToDesign(float x, float y) {
    return gCanvas && gWindow ? Screen::WindowToDesign({x, y}) : Vec2{x, y};
}

void setPaused(bool paused) {
    if (paused == gPaused) return;
    gPaused = paused;
    World::ApplicationPause(paused);
}

// The largest window of the design's proportions that the display's work area holds, at most the
// design size: small labels stay readable and the whole window stays on screen.
void fitWorkArea(int& width, int& height) {
    SDL_Rect area{0, 0, Screen::kDesignWidth, Screen::kDesignHeight};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) Log::Warning(std::string("Renderer cannot read the work area: ") + SDL_GetError());
    // The title bar takes its share of the height.
    constexpr int kFrame = 40;
    double scale = std::min({1.0, double(area.w) / Screen::kDesignWidth, double(area.h - kFrame) / Screen::kDesignHeight});
    scale = std::max(scale, 0.25);
    width = int(Screen::kDesignWidth * scale);
    height = int(Screen::kDesignHeight * scale);
}

} // namespace

bool Renderer::Open(const Options& options) {
    Close();
    if (options.headless) {
        if (SDL_Init(0) != 0) {
            Log::Error(std::string("Renderer cannot start SDL: ") + SDL_GetError());
            return false;
        }
        const int w = options.surfaceWidth > 0 ? options.surfaceWidth : Screen::kDesignWidth;
        const int h = options.surfaceHeight > 0 ? options.surfaceHeight : Screen::kDesignHeight;
        gRenderer = openCanvas(w, h);
        if (gCanvas && (w != gCanvas->w || h != gCanvas->h))
            gSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        Screen::windowWidth = w;
        Screen::windowHeight = h;
    } else {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Renderer cannot start the video system: ") + SDL_GetError() +
                       ". Run with --headless where there is no display.");
            return false;
        }
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        int width = options.width, height = options.height;
        if (width <= 0 || height <= 0) fitWorkArea(width, height);
        gWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (gWindow) {
            // Without a GPU an "accelerated" renderer is a software GL stack, several times the
            // memory of SDL's own software renderer for the same picture.
            if (hasGpu()) gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED);
            if (gRenderer) {
                SDL_RenderSetLogicalSize(gRenderer, Screen::kDesignWidth, Screen::kDesignHeight);
            } else {
                // Drawn at the design size and copied, scaled, into the window's own pixels:
                // by plain copies, not through GL.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                gRenderer = openCanvas(width, height);
            }
            SDL_GetWindowSize(gWindow, &Screen::windowWidth, &Screen::windowHeight);
        }
        // Only a program with a window hands links and text to the desktop; headless runs log them.
        Application::openURLHandler = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("Renderer cannot open ") + url + ": " + SDL_GetError());
        };
        Application::clipboardHandler = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
        Application::clipboardReader = [] {
            std::string text;
            if (char* got = SDL_GetClipboardText()) {
                text = got;
                SDL_free(got);
            }
            return text;
        };
        SDL_StartTextInput();
    }
    if (!gRenderer) {
        Log::Error(std::string("Renderer cannot create a renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    ++gGeneration;
    gShownValid = false;
    return true;
}

void Renderer::Close() {
    closeCanvas();
    if (gSurface) SDL_FreeSurface(gSurface);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gSurface = nullptr;
    gWindow = nullptr;
    Application::openURLHandler = nullptr;
    Application::clipboardHandler = nullptr;
    Application::clipboardReader = nullptr;
    gShownValid = false;
}

void Renderer::Shutdown() {
    Close();
    SDL_Quit();
}

bool Renderer::IsOpen() { return gRenderer != nullptr; }

float Renderer::PixelScale() { return gRenderer ? pixelScale() : 1.f; }

void Renderer::SetWindowSize(int width, int height) {
    if (gWindow) SDL_SetWindowSize(gWindow, width, height);
}

void Renderer::WaitEvents(double seconds) {
    if (!gWindow || seconds <= 0) return;
    SDL_WaitEventTimeout(nullptr, int(std::ceil(std::min(seconds, 3600.0) * 1000))); // leaves the event queued
}

bool Renderer::PollEvents() {
    if (!gWindow) return false;
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        any = true;
        switch (e.type) {
        case SDL_QUIT: Application::Quit(); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                Input::Queue(e.type == SDL_MOUSEBUTTONDOWN ? Input::EventKind::PointerDown : Input::EventKind::PointerUp,
                             pointerToDesign(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            Vec2 at = Screen::WindowToDesign({float(x), float(y)}); // the mouse state is in window coordinates
            float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
            Input::QueueWheel(at, notches);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                Input::Queue(Input::EventKind::PointerMove, pointerToDesign(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            Vec2 p = Screen::WindowToDesign({e.tfinger.x * Screen::windowWidth, e.tfinger.y * Screen::windowHeight});
            Input::Queue(e.type == SDL_FINGERDOWN ? Input::EventKind::PointerDown
                         : e.type == SDL_FINGERUP ? Input::EventKind::PointerUp
                                                  : Input::EventKind::PointerMove,
                         p);
            break;
        }
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Input::Queue(Input::EventKind::Back);
            switch (e.key.keysym.sym) {
            case SDLK_BACKSPACE: Input::QueueEditKey(Input::EditKey::Backspace); break;
            case SDLK_DELETE: Input::QueueEditKey(Input::EditKey::Delete); break;
            case SDLK_LEFT: Input::QueueEditKey(Input::EditKey::Left); break;
            case SDLK_RIGHT: Input::QueueEditKey(Input::EditKey::Right); break;
            case SDLK_HOME: Input::QueueEditKey(Input::EditKey::Home); break;
            case SDLK_END: Input::QueueEditKey(Input::EditKey::End); break;
            case SDLK_v:
                if (e.key.keysym.mod & KMOD_CTRL) Input::QueueEditKey(Input::EditKey::Paste);
                break;
            case SDLK_INSERT:
                if (e.key.keysym.mod & KMOD_SHIFT) Input::QueueEditKey(Input::EditKey::Paste);
                break;
            default: break;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Screen::windowWidth = e.window.data1;
                Screen::windowHeight = e.window.data2;
                followWindow(e.window.data1, e.window.data2);
                Invalidate();
                break;
            case SDL_WINDOWEVENT_EXPOSED: Invalidate(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(false); break;
            }
            break;
        }
    }
    return any;
}

namespace {
// `before`, when given, is called ahead of each interface graphic.
void paintFrame(Painter& painter, const std::function<void(const UIVisit&)>& before = nullptr) {
    Color bg = Camera::main ? Camera::main->backgroundColor : Color::Rgb(0x101010);
    painter.FillRect({0, 0, float(Screen::kDesignWidth), float(Screen::kDesignHeight)}, bg);
    drawWorld(painter);
    UITree::Walk([&](const UIVisit& v) {
        if (before) before(v);
        painter.SetClip(v.clipped ? &v.clip : nullptr);
        v.graphic->Draw(painter, v.rect, v.alpha, v.scale);
    });
    painter.SetClip(nullptr);
}

// Where a recorded call surely puts down opaque pixels over whatever lies under it, as it was
// drawn before (only pictures already made are asked): empty where it cannot tell. A pixel in
// from each edge, for the fractions SDL cuts off.
Rect opaqueCover(const FrameRecord::Call& c) {
    Rect cover;
    if (c.kind == FrameRecord::Call::Fill && c.color.a >= 1) {
        cover = c.dst;
    } else if (c.kind == FrameRecord::Call::Picture && c.color.a >= 1 && c.degrees == 0 && c.fill >= 1 &&
               handle(*c.sprite) && handle(*c.sprite)->generation == gGeneration) {
        const TextureHandle& h = *handle(*c.sprite);
        if (h.opaque && gDirectCopies) {
            cover = c.dst;
        } else if (gBlendCanvas && gDirectCopies && (gCacheSprites || c.sprite->atAnySize())) {
            // Blended by pixman, its opaque middle copied: found in canvas pixels, given in design ones.
            const float s = gCanvasScale;
            const int w = int(std::lround(c.dst.w * s)), hgt = int(std::lround(c.dst.h * s));
            const uint32_t rgb = rgbOf(c.color);
            const BlendPicture* picture = nullptr;
            if (s == 1 && w == c.sprite->width() && hgt == c.sprite->height() && rgb == 0xFFFFFF) picture = h.blendable.get();
            else
                for (const Baked& b : h.baked)
                    if (b.w == w && b.h == hgt && b.rgb == rgb && b.degrees == 0) picture = b.blendable.get();
            if (!picture) return {};
            const SDL_Rect at = canvasPixels(c.dst);
            const PixelRect core = picture->core();
            cover = {float(at.x + core.x) / s, float(at.y + core.y) / s, float(core.w) / s, float(core.h) / s};
        }
    }
    const float x0 = std::ceil(cover.x) + 1, y0 = std::ceil(cover.y) + 1;
    const float x1 = std::floor(cover.x + cover.w) - 1, y1 = std::floor(cover.y + cover.h) - 1;
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// For each area, the first drawing call it needs: the last that covers it whole, clip and all.
std::vector<size_t> firstNeeded(const FrameRecord& frame, const std::vector<Rect>& areas) {
    std::vector<size_t> from(areas.size(), 0);
    size_t open = areas.size();
    for (size_t i = frame.draws(); i-- > 0 && open > 0;) {
        const FrameRecord::Call& c = frame.draw(i);
        // Most calls hold no open area whole: asked first, it spares working out their cover.
        bool holdsOne = false;
        for (size_t a = 0; a < areas.size() && !holdsOne; ++a) holdsOne = from[a] == 0 && Encloses(c.bounds, areas[a]);
        if (!holdsOne) continue;
        const Rect cover = opaqueCover(c);
        if (cover.w <= 0) continue;
        for (size_t a = 0; a < areas.size(); ++a)
            if (from[a] == 0 && Encloses(cover, areas[a]) && Encloses(c.bounds, areas[a])) from[a] = i, --open;
    }
    return from;
}

// The frame's first call paints every pixel: a clear before it would be painted over.
bool opensWithOpaqueFill(const FrameRecord& frame) {
    if (frame.draws() == 0) return false;
    const FrameRecord::Call& first = frame.draw(0);
    const Rect& b = first.bounds;
    return first.kind == FrameRecord::Call::Fill && first.color.a >= 1 && b.x <= 0 && b.y <= 0 &&
           b.x + b.w >= Screen::kDesignWidth && b.y + b.h >= Screen::kDesignHeight;
}

// Every second of drawing, what no picture on screen uses is let go: copies at sizes and turns
// not drawn for that long (a popup's opening passes dozens; a swinging picture's turned copies,
// as many as its swing passes, stay), and SDL's texture of a picture that pixman alone has
// drawn since. Once a quarter of a megabyte or more has been let go, the heap
// hands its free pages back to the system, which would otherwise count them to the program
// until they are reused.
constexpr uint64_t kStaleFrames = 60;
constexpr size_t kGiveBackBytes = 256 << 10;
void letGoStale(const FrameRecord& shown) {
    if (gDrawnFrames % kStaleFrames != 0) return;
    const float scale = pixelScale();
    for (size_t i = 0; i < shown.draws(); ++i) { // in use, whether or not drawn again this frame
        const FrameRecord::Call& c = shown.draw(i);
        TextureHandle* h = c.kind == FrameRecord::Call::Picture ? handle(*c.sprite) : nullptr;
        if (!h || h->generation != gGeneration) continue;
        const int w = int(std::lround(c.dst.w * scale)), hgt = int(std::lround(c.dst.h * scale));
        for (Baked& b : h->baked)
            if (b.w == w && b.h == hgt && b.rgb == rgbOf(c.color) && b.degrees == c.degrees) b.lastFrame = gDrawnFrames;
    }
    const uint64_t before = gDrawnFrames - kStaleFrames;
    for (TextureHandle* h : gHandles) {
        if (h->generation != gGeneration) continue;
        std::erase_if(h->baked, [&](const Baked& b) {
            if (b.lastFrame >= before || (b.degrees != 0 && h->anySize)) return false;
            letGo(b);
            return true;
        });
        // Its pixels are kept (or painted again): made anew when SDL next draws it.
        if (h->texture && h->sdlFrame < before) {
            int tw = 0, th = 0;
            SDL_QueryTexture(h->texture, nullptr, nullptr, &tw, &th);
            SDL_DestroyTexture(h->texture);
            h->texture = nullptr;
            gLetGoBytes += size_t(tw) * size_t(th) * 4;
        }
    }
    if (gLetGoBytes < kGiveBackBytes) return;
    gLetGoBytes = 0;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void writePendingShot() {
    if (gPendingShot.empty()) return;
    writeShot(gPendingShot);
    gPendingShot.clear();
}

// Where the canvas is shown: the window's own pixels, a headless surface, or itself.
SDL_Surface* shownSurface() {
    if (!gCanvas) return nullptr;
    if (gWindow) return SDL_GetWindowSurface(gWindow);
    return gSurface ? gSurface : gCanvas;
}

PixelView viewOf(SDL_Surface* s) { return {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch}; }

// Copies the canvas, or only the given areas of it, scaled into where it is shown.
void present(bool whole, const std::vector<Rect>& areas) {
    if (!gCanvas) {
        SDL_RenderPresent(gRenderer);
        return;
    }
    SDL_RenderFlush(gRenderer);
    SDL_Surface* out = shownSurface();
    if (!out || out == gCanvas) return;
    if (SDL_BYTESPERPIXEL(out->format->format) != 4 || out->format->Bshift != 0 || out->format->Rshift != 16) {
        Log::Error(std::string("Renderer cannot show pixels of the format ") + SDL_GetPixelFormatName(out->format->format));
        return;
    }
    const float scale = std::min(out->w / float(gCanvas->w), out->h / float(gCanvas->h));
    const Placement placement{scale, {(out->w - gCanvas->w * scale) / 2, (out->h - gCanvas->h * scale) / 2}};
    // Design pixels to the canvas's, rounded as SDL rounds the clip the area was drawn through.
    auto onCanvas = [](const Rect& a) {
        const float s = gCanvasScale;
        return Rect{std::floor(a.x * s), std::floor(a.y * s), std::ceil(a.w * s), std::ceil(a.h * s)};
    };
    const PixelView design = viewOf(gCanvas), shown = viewOf(out);
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    std::vector<SDL_Rect> rects;
    if (whole) {
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        StretchArea(design, shown, placement, {0, 0, float(gCanvas->w), float(gCanvas->h)});
    } else {
        for (const Rect& a : areas)
            if (PixelRect r = StretchArea(design, shown, placement, onCanvas(a)); r.w > 0) rects.push_back({r.x, r.y, r.w, r.h});
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    if (!gWindow) return;
    const int failed = whole ? SDL_UpdateWindowSurface(gWindow)
                             : rects.empty() ? 0 : SDL_UpdateWindowSurfaceRects(gWindow, rects.data(), int(rects.size()));
    if (failed) Log::Warning(std::string("Renderer cannot show the frame: ") + SDL_GetError());
}
} // namespace

void Renderer::Render() {
    if (!gRenderer) return;
    FrameRecord& next = gNext;
    next.Clear();
    next.SetPixelScale(pixelScale());
    paintFrame(next);
    // A canvas keeps its pixels between frames; a graphics device's buffer does not.
    const bool whole = !gShownValid || !gCanvas || !gPendingShot.empty();
    if (!whole && next.SameAs(gShown)) return; // the picture on screen is this frame's
    std::vector<Rect> areas;
    if (!whole) {
        areas = FrameDamage(gShown, next, {0, 0, float(Screen::kDesignWidth), float(Screen::kDesignHeight)});
        if (areas.empty()) { // what changed is out of sight
            std::swap(gShown, next);
            return;
        }
    }
    std::swap(gShown, next);
    gShownValid = true;
    ++gDrawnFrames;
    SdlPainter painter;
    if (whole) {
        // A window's letterbox bars lie outside the design space: only a canvas is all covered.
        if (!gCanvas || !gDirectCopies || !opensWithOpaqueFill(gShown)) {
            SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
            SDL_RenderClear(gRenderer);
        }
        gShown.Replay(painter);
    } else {
        // Only the areas that can differ are drawn again, over the picture the target kept.
        ++gPartlyDrawnFrames;
        DamagePainter damage(painter, areas, firstNeeded(gShown, areas));
        gShown.Replay(damage);
    }
    // A graphics device's buffer is read before it is shown, a canvas's copy once it is.
    if (!gCanvas) writePendingShot();
    present(whole, areas);
    if (gCanvas) writePendingShot();
    letGoStale(gShown);
}

void Renderer::Invalidate() { gShownValid = false; }

uint64_t Renderer::DrawnFrames() { return gDrawnFrames; }
uint64_t Renderer::PartlyDrawnFrames() { return gPartlyDrawnFrames; }

Bitmap Renderer::Capture() {
    Bitmap frame;
    if (!gRenderer) return frame;
    if (SDL_Surface* shown = shownSurface()) {
        SDL_RenderFlush(gRenderer);
        frame = Bitmap(shown->w, shown->h);
        if (SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                              SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(), shown->w * 4) != 0)
            frame = Bitmap();
        return frame;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(gRenderer, &w, &h);
    frame = Bitmap(w, h);
    if (SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(), w * 4) != 0)
        frame = Bitmap();
    return frame;
}

bool Renderer::DrawUnder(const std::function<bool(const UIVisit&)>& wanted,
                         const std::function<void(const UIVisit&, const Bitmap&)>& look) {
    if (!gRenderer || !gCanvas) return false;
    SdlPainter painter;
    Bitmap below(gCanvas->w, gCanvas->h);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    paintFrame(painter, [&](const UIVisit& v) {
        if (!wanted(v)) return;
        SDL_RenderFlush(gRenderer);
        if (SDL_MUSTLOCK(gCanvas)) SDL_LockSurface(gCanvas);
        for (int y = 0; y < gCanvas->h; ++y)
            std::memcpy(&below.at(0, y), static_cast<uint8_t*>(gCanvas->pixels) + y * gCanvas->pitch, size_t(gCanvas->w) * 4);
        if (SDL_MUSTLOCK(gCanvas)) SDL_UnlockSurface(gCanvas);
        look(v, below);
    });
    painter.SetClip(nullptr);
    SDL_RenderFlush(gRenderer);
    Invalidate(); // the canvas no longer holds the picture shown
    return true;
}

void Renderer::SetSpriteCache(bool on) {
    gCacheSprites = on;
    Invalidate();
}

void Renderer::SetDirectCopies(bool on) {
    gDirectCopies = on;
    Invalidate();
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!gRenderer) {
        Log::Error("Renderer cannot save a screenshot: nothing is open");
        return false;
    }
    if (gWindow && !gCanvas) { // a graphics device's shown buffer cannot be read back: take the next frame
        gPendingShot = path;
        return true;
    }
    return writeShot(path); // the pixels on screen, as they were pieced together
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kObjects + 2, [] {
    if (engine::Renderer::IsOpen()) engine::Renderer::Close();
    engine::Renderer::SetSpriteCache(true);
    engine::Renderer::SetDirectCopies(true);
    engine::gLetGoBytes = 0;
});
} // namespace
