#pragma once
#include "engine/Painter.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// The whole pixels a clip rectangle lets through, as the backend draws it.
Rect PixelClip(const Rect& clip);

// A frame's drawing calls, one entry each: a key for what the call draws and how (clip
// included), the area it can touch, and the call itself, to be drawn later in the same frame
// (the pictures it names live that long).
class FrameRecord : public Painter {
public:
    struct Call {
        enum Kind { Fill, Picture, Line, Polygon, Clip } kind = Fill;
        uint64_t key = 0;
        Rect bounds;
        Rect dst; // the clip, for a Clip
        Color color;
        const Sprite* sprite = nullptr;
        float degrees = 0, fill = 1, width = 0;
        FillMethod method = FillMethod::Horizontal;
        bool on = false; // a Clip that clips
        std::vector<Vec2> points;
    };
    void FillRect(Rect dst, Color color) override;
    void DrawSprite(const Sprite& sprite, Rect dst, Color tint, float degrees, float fill, FillMethod method) override;
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) override;
    void FillPolygon(const std::vector<Vec2>& points, Color color) override;
    void SetClip(const Rect* clip) override;
    float PixelScale() const override { return pixelScale_; }
    // That of the painter the calls will be made on.
    void SetPixelScale(float scale) { pixelScale_ = scale; }

    // The drawing calls, clips left out.
    size_t draws() const { return draws_.size(); }
    const Call& draw(size_t i) const { return calls_[draws_[i]]; }
    bool SameAs(const FrameRecord& other) const;
    // Makes the recorded calls again, clips included, in their order.
    void Replay(Painter& to) const;
    // Forgets the calls, keeping the room they took.
    void Clear();

private:
    void add(Call call);
    std::vector<Call> calls_;  // clips included
    std::vector<size_t> draws_; // the places of the drawing calls among them
    std::optional<Rect> clip_;
    float pixelScale_ = 1;
};

// Where `next` can differ from `shown`: whole-pixel rectangles of the screen that do not
// overlap, at most `maxAreas` (beyond that, one around them all). None when the frames match.
std::vector<Rect> FrameDamage(const FrameRecord& shown, const FrameRecord& next, Rect screen, size_t maxAreas = 8);

// Passes on only the drawing that touches the given areas, each piece clipped to its area:
// a frame drawn through it over the one shown gives the picture of drawing it whole. `from`, one
// entry an area, is the first drawing call (counted from 0, clips left out) the area needs: what
// lies under an opaque call that covers the whole area is not drawn there.
class DamagePainter : public Painter {
public:
    DamagePainter(Painter& target, const std::vector<Rect>& areas, std::vector<size_t> from = {})
        : target_(target), areas_(areas), from_(std::move(from)) {}
    ~DamagePainter() override { target_.SetClip(nullptr); }
    DamagePainter(const DamagePainter&) = delete;
    DamagePainter& operator=(const DamagePainter&) = delete;
    void FillRect(Rect dst, Color color) override;
    void DrawSprite(const Sprite& sprite, Rect dst, Color tint, float degrees, float fill, FillMethod method) override;
    void DrawPolyline(const std::vector<Vec2>& points, float width, Color color) override;
    void FillPolygon(const std::vector<Vec2>& points, Color color) override;
    void SetClip(const Rect* clip) override;

private:
    template <typename Draw>
    void each(Rect bounds, const Draw& draw);
    Painter& target_;
    const std::vector<Rect>& areas_;
    std::vector<size_t> from_;
    size_t drawn_ = 0; // drawing calls passed so far
    std::optional<Rect> clip_;
};

// Whether `inner` lies wholly inside `outer`.
bool Encloses(const Rect& outer, const Rect& inner);

} // namespace engine
