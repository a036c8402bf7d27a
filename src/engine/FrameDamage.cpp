/*
 * Finds which parts of the screen changed between two frames and redraws only those. A FrameRecord
 * takes a frame's calls as a Painter and gives each drawing call a key and bounds. FrameDamage
 * compares two records place by place and returns the areas that differ. A DamagePainter then
 * takes the new frame's calls, for instance from Replay, and passes each on once for every area it
 * touches. It refers to the caller's list of areas, which must outlive it.
 */
#include "engine/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Filtering while scaling spreads a picture by a pixel or so beyond its rectangle.
constexpr float kBleed = 2;

// Hashes the raw bytes of each value in turn, so order counts, and a mixed type must hold no
// padding, whose bytes could differ between equal values. Keys stand in for whole calls when
// frames are compared: anything that changes the pixels has to be mixed in, or its change would
// not be redrawn.
struct Hash {
    uint64_t value = 1469598103934665603ull; // FNV-1a
    template <typename T>
    Hash& mix(const T& v) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) value = (value ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
};

bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give a size of zero, never a negative one.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect unite(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Strict comparisons: rectangles that only share an edge do not overlap, so neighbouring areas
// stay separate.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The area a drawing call can touch, before any clip.
Rect spriteBounds(Rect dst, float degrees) {
    if (degrees == 0) return dst;
    // The box around the picture turned about its centre.
    const float a = degrees * 3.14159265f / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // A 100 by 20 picture turned by 90 degrees needs a box 20 wide and 100 high.
    const float w = dst.w * c + dst.h * s, h = dst.w * s + dst.h * c;
    const Vec2 centre = dst.Center();
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

Rect lineBounds(const std::vector<Vec2>& points, float width) {
    if (points.empty()) return {};
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // The stroke reaches half its width to either side of the points. Polygons pass a width of 0.
    const float h = width / 2;
    return {x0 - h, y0 - h, x1 - x0 + width, y1 - y0 + width};
}

Rect clipped(Rect bounds, const std::optional<Rect>& clip) { return clip ? intersect(bounds, *clip) : bounds; }

// Grown by the bleed, out to whole pixels.
Rect grown(const Rect& r) {
    // Both edges move outwards: x 10.4 with width 5 becomes 8 to 18.
    float x0 = std::floor(r.x - kBleed), y0 = std::floor(r.y - kBleed);
    float x1 = std::ceil(r.x + r.w + kBleed), y1 = std::ceil(r.y + r.h + kBleed);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

bool Encloses(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Position is rounded down and size up, each by itself: x 10.5 with width 5.2 becomes x 10 with
// width 6. FrameRecord and DamagePainter both clip through this, so their pixels agree.
Rect PixelClip(const Rect& clip) {
    return {std::floor(clip.x), std::floor(clip.y), std::ceil(clip.w), std::ceil(clip.h)};
}

void FrameRecord::add(Call call) {
    Hash h;
    // The clip is part of the key, so the same call under another clip counts as changed.
    h.mix(call.key).mix(clip_.has_value());
    if (clip_) h.mix(*clip_);
    call.key = h.value;
    call.bounds = clipped(call.bounds, clip_);
    // Must come before the push below: the size of calls_ is then the index the new call will get.
    draws_.push_back(calls_.size());
    calls_.push_back(std::move(call));
}

void FrameRecord::FillRect(Rect dst, Color c) {
    Call call;
    // The first number mixed in, 1 to 4, differs for each kind of call and keeps their keys apart.
    call.key = Hash().mix(1).mix(dst).mix(c).value;
    call.bounds = call.dst = dst;
    call.color = c;
    add(std::move(call));
}

void FrameRecord::DrawSprite(const Sprite& sprite, Rect dst, Color tint, float degrees, float fill, FillMethod method) {
    // Half a degree moves a box's corner by a fraction of a pixel: a swinging picture is drawn
    // from a few dozen turned copies, and a frame that turns it by less is not drawn again.
    degrees = std::round(degrees * 2) / 2;
    Call call;
    call.kind = Call::Picture;
    // The angle is already rounded here: 7.3 and 7.4 degrees both become 7.5 and give the same
    // key, so that turn causes no redraw.
    call.key = Hash().mix(2).mix(sprite.serial).mix(dst).mix(tint).mix(degrees).mix(fill).mix(int(method)).value;
    call.bounds = spriteBounds(dst, degrees);
    call.dst = dst;
    call.color = tint;
    call.sprite = &sprite;
    call.degrees = degrees;
    call.fill = fill;
    call.method = method;
    add(std::move(call));
}

void FrameRecord::DrawPolyline(const std::vector<Vec2>& pts, float width, Color c) {
    Hash h;
    h.mix(3);
    for (Vec2 p : pts) h.mix(p);
    Call call;
    call.kind = Call::Line;
    call.key = h.mix(width).mix(c).value;
    call.bounds = lineBounds(pts, width);
    call.color = c;
    call.width = width;
    call.points = pts;
    add(std::move(call));
}

void FrameRecord::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    Hash h;
    h.mix(4);
    for (Vec2 p : pts) h.mix(p);
    Call call;
    call.kind = Call::Polygon;
    call.key = h.mix(c).value;
    call.bounds = lineBounds(pts, 0);
    call.color = c;
    call.points = pts;
    add(std::move(call));
}

void FrameRecord::SetClip(const Rect* clip) {
    if (clip) clip_ = PixelClip(*clip);
    else clip_.reset();
    Call call;
    call.kind = Call::Clip;
    call.dst = clip_.value_or(Rect{});
    call.on = clip_.has_value();
    // Goes into calls_ but not draws_: Replay needs the clip change, while comparisons see it only
    // through the keys of the calls drawn under it.
    calls_.push_back(std::move(call));
}

void FrameRecord::Clear() {
    calls_.clear();
    draws_.clear();
    // The next frame starts unclipped, whatever clip the last one ended with.
    clip_.reset();
}

bool FrameRecord::SameAs(const FrameRecord& other) const {
    return draws_.size() == other.draws_.size() &&
           std::equal(draws_.begin(), draws_.end(), other.draws_.begin(),
                      [&](size_t a, size_t b) { return calls_[a].key == other.calls_[b].key; });
}

void FrameRecord::Replay(Painter& to) const {
    for (const Call& c : calls_) switch (c.kind) {
        case Call::Fill: to.FillRect(c.dst, c.color); break;
        case Call::Picture: to.DrawSprite(*c.sprite, c.dst, c.color, c.degrees, c.fill, c.method); break;
        case Call::Line: to.DrawPolyline(c.points, c.width, c.color); break;
        case Call::Polygon: to.FillPolygon(c.points, c.color); break;
        case Call::Clip: to.SetClip(c.on ? &c.dst : nullptr); break;
        }
}

std::vector<Rect> FrameDamage(const FrameRecord& shown, const FrameRecord& next, Rect screen, size_t maxAreas) {
    // Outside every call that differs at its place in the order, both frames put down the same
    // pixels; a call added or dropped at the end differs from nothing.
    std::vector<Rect> areas;
    auto touch = [&](const Rect& r) {
        // Grown before it is cut to the screen, so a call just outside still counts if its bleed
        // reaches in.
        Rect g = intersect(grown(r), screen);
        if (!empty(g)) areas.push_back(g);
    };
    // Calls are matched by place, not searched for: one inserted in the middle shifts those after
    // it, and each that no longer matches its place adds its areas.
    for (size_t i = 0; i < std::max(shown.draws(), next.draws()); ++i) {
        const bool inShown = i < shown.draws(), inNext = i < next.draws();
        if (inShown && inNext && shown.draw(i).key == next.draw(i).key) continue;
        // Old and new bounds both count: a moved picture must be wiped where it was and drawn
        // where it is now.
        if (inShown) touch(shown.draw(i).bounds);
        if (inNext) touch(next.draw(i).bounds);
    }
    // Overlapping areas would be drawn twice: join them until none overlap.
    for (bool joined = true; joined && areas.size() > 1;) {
        // Each join starts the search again, because the larger rectangle may now overlap one
        // already passed. Every join removes an area, so the loop ends.
        joined = false;
        for (size_t i = 0; i < areas.size() && !joined; ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                if (overlap(areas[i], areas[j])) {
                    areas[i] = unite(areas[i], areas[j]);
                    areas.erase(areas.begin() + long(j));
                    joined = true;
                    break;
                }
    }
    // Past the limit, one rectangle around everything replaces the list, even if it takes in
    // unchanged pixels.
    if (areas.size() > maxAreas) {
        Rect all = areas[0];
        for (const Rect& r : areas) all = unite(all, r);
        areas = {all};
    }
    return areas;
}

template <typename Draw>
void DamagePainter::each(Rect bounds, const Draw& draw) {
    bounds = clipped(grown(bounds), clip_);
    // Counted before any area is tested, so skipped calls count too and the number matches the
    // call's place among the recorded draws.
    const size_t call = drawn_++;
    for (size_t i = 0; i < areas_.size(); ++i) {
        const Rect& area = areas_[i];
        // An area without an entry in from_ is drawn from the first call on.
        if (i < from_.size() && call < from_[i]) continue;
        if (!overlap(bounds, area)) continue;
        const Rect piece = clip_ ? intersect(*clip_, area) : area;
        if (empty(piece)) continue;
        // The piece lies inside one area, and areas from FrameDamage do not overlap, so a
        // translucent call is not blended twice on a pixel.
        target_.SetClip(&piece);
        draw();
    }
}

void DamagePainter::FillRect(Rect dst, Color c) {
    each(dst, [&] { target_.FillRect(dst, c); });
}

void DamagePainter::DrawSprite(const Sprite& sprite, Rect dst, Color tint, float degrees, float fill,
                               FillMethod method) {
    each(spriteBounds(dst, degrees), [&] { target_.DrawSprite(sprite, dst, tint, degrees, fill, method); });
}

void DamagePainter::DrawPolyline(const std::vector<Vec2>& pts, float width, Color c) {
    each(lineBounds(pts, width), [&] { target_.DrawPolyline(pts, width, c); });
}

void DamagePainter::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    each(lineBounds(pts, 0), [&] { target_.FillPolygon(pts, c); });
}

void DamagePainter::SetClip(const Rect* clip) {
    // Only remembered here: each() combines it with an area before setting the target's clip.
    if (clip) clip_ = PixelClip(*clip);
    else clip_.reset();
}

} // namespace engine
