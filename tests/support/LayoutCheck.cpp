#include "support/LayoutCheck.h"


#include "content/Widgets.h"
#include "engine/Button.h"
#include "engine/Contrast.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/UITree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

using namespace engine;

namespace testing_support {
namespace {

constexpr float kSlack = 0.5f;   // rects are floats; pictures are whole pixels
const Rect kScreen{0, 0, float(Screen::kDesignWidth), float(Screen::kDesignHeight)};

std::string size(float w, float h) {
    std::ostringstream s;
    s << std::lround(w) << "x" << std::lround(h);
    return s.str();
}

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that do not meet give a size of zero, not a negative one.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect around(Rect a, Rect b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool coversScreen(Rect r) { return inside(kScreen, r); }

bool isUnder(const GameObject* o, const GameObject* ancestor) {
    // The walk starts at the object itself, so an object counts as being under itself.
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The click handler a press on this visit reaches, when it takes touches at all.
PointerClickHandler* takesTouches(const UIVisit& v) {
    if (!v.graphic->raycastTarget || !v.blocksRaycasts || !v.interactable) return nullptr;
    PointerClickHandler* h = EventSystem::HandlerFor(v.graphic);
    return h && h->AcceptsClicks() && h->isActiveAndEnabled() ? h : nullptr;
}

Rect hitArea(const UIVisit& v) {
    Rect r = v.graphic->HitRect(v.rect, v.scale);
    // A mask cuts the touch area too: the part of a row scrolled out of view takes no taps.
    return v.clipped ? intersect(r, v.clip) : r;
}

const Text* shownText(const UIVisit& v) {
    auto* t = dynamic_cast<const Text*>(v.graphic);
    // Text that holds nothing but spaces and line breaks once PlainText has processed it counts as
    // not shown, as does fully transparent text below.
    if (!t || TextLayout::PlainText(t->text).find_first_not_of(" \n") == std::string::npos) return nullptr;
    return t->color.a * v.alpha > 0 ? t : nullptr;
}

// The size of the text's picture in design pixels, as the renderer makes it at its output's
// pixels: a larger font is not the smaller one scaled, and its last letter may reach further.
TextExtent extentOf(const Text& t, const UIVisit& v) {
    const TextStyle style = t.Style(v.rect);
    TextExtent e = TextLayout::Measure(t.text, style);
    const float pixels = Renderer::PixelScale();
    if (pixels == 1) return e;
    const Bitmap drawn = TextLayout::Render(t.text, style, pixels);
    e.width = std::max(e.width, int(std::ceil(float(drawn.width) / pixels - 0.01f)));
    e.height = std::max(e.height, int(std::ceil(float(drawn.height) / pixels - 0.01f)));
    return e;
}

bool onSwitchedOffButton(const Text& t) {
    for (const GameObject* o = t.gameObject(); o; o = o->parent())
        if (auto* b = o->GetComponent<Button>(); b && b->enabled()) return !b->interactable;
    return false;
}

// Contrast of the text's letters over what was drawn before them: the ratio nine in ten of the
// letters' pixels reach.
double contrast(const UIVisit& v, const Text& t, const Bitmap& below) {
    const TextStyle style = t.Style(v.rect);
    // `below` is the canvas, at the output's pixels: the letters are made at them too.
    const float s = float(below.width) / float(Screen::kDesignWidth);
    const Bitmap ink = TextLayout::Render(t.text, style, s);
    if (ink.width == 0) return 21;
    const Rect at = t.Placed(v.rect, float(ink.width) / s, float(ink.height) / s);
    uint32_t most = 0;
    for (uint32_t p : ink.pixels) most = std::max(most, p >> 24);
    const float alpha = t.color.a * v.alpha;
    std::vector<double> ratios;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            uint32_t p = ink.at(x, y);
            if ((p >> 24) * 2 < most) continue; // the letters' bodies, not their soft edges
            int bx = int(std::lround(at.x * s)) + x, by = int(std::lround(at.y * s)) + y;
            if (bx < 0 || by < 0 || bx >= below.width || by >= below.height) continue;
            if (v.clipped && !v.clip.Contains({float(bx) / s, float(by) / s})) continue;
            uint32_t q = below.at(bx, by);
            auto ch = [](uint32_t c, int shift) { return ((c >> shift) & 255) / 255.0; };
            double br = ch(q, 16), bg = ch(q, 8), bb = ch(q, 0);
            double fr = ch(p, 16) * alpha + br * (1 - alpha), fg = ch(p, 8) * alpha + bg * (1 - alpha),
                   fb = ch(p, 0) * alpha + bb * (1 - alpha);
            ratios.push_back(engine::Contrast(Color(float(fr), float(fg), float(fb)), Color(float(br), float(bg), float(bb))));
        }
    if (ratios.empty()) return 21;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
    return ratios[ratios.size() / 10];
}

struct Target {
    Rect area;
    Rect whole; // as large as it is, a mask's cut left out: a row half scrolled out is no smaller
    bool first = true;
    bool ownRect = false; // `own` is the hit rect of a graphic on the handler's own object
    Rect own, ownDrawn;
    Vec2 ownSize; // its picture as drawn, a mask's cut left out
    size_t last = 0; // its last graphic's place in drawing order
};

// Whether a button's own picture is drawn lower than a finger: the eye aims at the drawing, not at
// its padded hit area. A round one (a close's circle) may be drawn smaller.
bool drawnLow(PointerClickHandler* h, const Target& t) {
    if (!dynamic_cast<Button*>(h) || !t.ownRect) return false;
    const bool round = std::abs(t.ownSize.x - t.ownSize.y) <= kSlack;
    return !round && t.ownSize.y + kSlack < content::kMinTouch;
}

// Whether one opaque picture drawn after the target covers all of it.
bool hiddenUnder(const std::vector<UIVisit>& visits, const Target& t) {
    const Rect own = t.ownRect ? t.ownDrawn : t.area;
    // Graphics up to the target's last one are drawn beneath it and cannot hide it. One image has
    // to cover the target alone; two halves do not add up.
    for (size_t i = t.last + 1; i < visits.size(); ++i) {
        const UIVisit& v = visits[i];
        auto* image = dynamic_cast<const Image*>(v.graphic);
        if (image && image->color.a * v.alpha >= 1 && inside(own, v.clipped ? intersect(v.rect, v.clip) : v.rect)) return true;
    }
    return false;
}

void checkTargets(const std::vector<UIVisit>& visits, std::vector<LayoutFailure>& out) {
    std::map<PointerClickHandler*, Target> targets;
    std::vector<PointerClickHandler*> order; // drawing order, for a stable report
    size_t cover = 0; // one past the last full-screen element that takes the pointer
    for (size_t i = 0; i < visits.size(); ++i) {
        const UIVisit& v = visits[i];
        if (v.graphic->raycastTarget && v.blocksRaycasts && coversScreen(hitArea(v))) cover = i + 1;
        PointerClickHandler* h = takesTouches(v);
        if (!h) continue;
        Target& t = targets[h];
        if (t.first) order.push_back(h);
        Rect r = hitArea(v);
        const Rect whole = v.graphic->HitRect(v.rect, v.scale);
        t.area = t.first ? r : around(t.area, r);
        t.whole = t.first ? whole : around(t.whole, whole);
        t.first = false;
        t.last = i;
        if (!t.ownRect && v.graphic->gameObject() == h->gameObject()) {
            t.ownRect = true;
            t.own = r;
            t.ownDrawn = v.clipped ? intersect(v.rect, v.clip) : v.rect; // what a mask cuts off is not seen
            t.ownSize = {v.rect.w, v.rect.h};
        }
    }
    for (PointerClickHandler* h : order) {
        const Target& t = targets[h];
        const std::string path = PathOf(h->gameObject());
        if (t.whole.w + kSlack < content::kMinTouch || t.whole.h + kSlack < content::kMinTouch)
            out.push_back({'c', path, "touch area " + size(t.whole.w, t.whole.h) + ", under 96x96"});
        else if (drawnLow(h, t))
            out.push_back({'c', path, "drawn " + size(t.ownSize.x, t.ownSize.y) + ", under 96 high"});
        if (t.last + 1 < cover) continue; // under an open modal's dimmer or backdrop
        if (hiddenUnder(visits, t)) continue; // not visible: nothing to reach
        const Rect touch = t.ownRect ? t.own : t.area;
        if (!kScreen.Contains(touch.Center())) {
            out.push_back({'a', path, "the centre of its touch area is off the screen"});
            continue;
        }
        // The centre first, then the rest of what is drawn: a neighbour over one end is as
        // wrong as one over the middle.
        const Rect drawn = t.ownRect ? t.ownDrawn : t.area;
        std::vector<Vec2> points{touch.Center()};
        for (float fy : {0.15f, 0.5f, 0.85f})
            for (float fx : {0.15f, 0.5f, 0.85f}) points.push_back({drawn.x + drawn.w * fx, drawn.y + drawn.h * fy});
        for (size_t i = 0; i < points.size(); ++i) {
            Graphic* hit = kScreen.Contains(points[i]) ? EventSystem::RaycastUI(points[i]) : nullptr;
            if (!kScreen.Contains(points[i]) ||
                (hit && (EventSystem::HandlerFor(hit) == h || isUnder(hit->gameObject(), h->gameObject()))))
                continue;
            std::ostringstream where;
            if (i == 0) where << "its centre";
            else where << "(" << std::lround(points[i].x) << ", " << std::lround(points[i].y) << ")";
            out.push_back({'a', path, "a tap at " + where.str() + " lands on " + (hit ? PathOf(hit->gameObject()) : "nothing")});
            break;
        }
    }
}

void checkTexts(const std::vector<UIVisit>& visits, const GameObject* readable, std::vector<LayoutFailure>& out) {
    for (auto& v : visits) {
        const Text* t = shownText(v);
        if (!t) continue;
        const TextExtent e = extentOf(*t, v);
        const std::string path = PathOf(t->gameObject());
        const std::string need = size(float(e.width), float(e.height)) + " (" + std::to_string(e.lines) + " line" +
                                 (e.lines == 1 ? "" : "s") + " at " + std::to_string(t->fontSize) + " px)";
        if (readable && t->fontSize < content::kSmallestText && isUnder(t->gameObject(), readable))
            out.push_back({'b', path, std::to_string(t->fontSize) + " px, under the smallest that reads, " +
                                          std::to_string(content::kSmallestText) + " px"});
        else if (float(e.width) > v.rect.w + kSlack || float(e.height) > v.rect.h + kSlack)
            out.push_back({'b', path, "needs " + need + " in a box of " + size(v.rect.w, v.rect.h)});
        else if (!inside(t->Placed(v.rect, float(e.width), float(e.height)), kScreen))
            out.push_back({'b', path, "reaches past the screen's edge"});
    }
}

// Where a visit's picture stands on screen, cut by its mask; for a text, its letters.
Rect drawnArea(const UIVisit& v) {
    Rect r = v.rect;
    if (const Text* t = shownText(v)) {
        const TextExtent e = extentOf(*t, v);
        r = t->Placed(v.rect, float(e.width), float(e.height));
    }
    return v.clipped ? intersect(r, v.clip) : r;
}

// Whether the visit draws a picture one sees over what lies under it.
bool drawsOver(const UIVisit& v) {
    auto* image = dynamic_cast<const Image*>(v.graphic);
    return image && image->enabled() && image->color.a * v.alpha >= 0.5f;
}

// Whether the picture is solid somewhere in `part` of its rect: a sprite's clear corners and
// margins hide nothing.
bool solidIn(const UIVisit& v, Rect part) {
    auto* image = dynamic_cast<const Image*>(v.graphic);
    if (!image->sprite) return true;
    const Bitmap& pixels = image->sprite->pixels();
    if (pixels.width == 0 || v.rect.w <= 0 || v.rect.h <= 0) return true;
    for (float fy : {0.2f, 0.5f, 0.8f})
        for (float fx : {0.2f, 0.5f, 0.8f}) {
            const float u = (part.x + part.w * fx - v.rect.x) / v.rect.w, w = (part.y + part.h * fy - v.rect.y) / v.rect.h;
            const int px = std::clamp(int(u * float(pixels.width)), 0, pixels.width - 1);
            const int py = std::clamp(int(w * float(pixels.height)), 0, pixels.height - 1);
            if ((pixels.at(px, py) >> 24) >= 128) return true;
        }
    return false;
}

void checkOverlaps(const std::vector<UIVisit>& visits, std::vector<LayoutFailure>& out) {
    size_t cover = 0; // one past the last full-screen picture: what is under it is under a modal
    for (size_t i = 0; i < visits.size(); ++i)
        if (drawsOver(visits[i]) && coversScreen(drawnArea(visits[i]))) cover = i + 1;
    for (size_t i = 0; i < visits.size(); ++i) {
        const Text* t = shownText(visits[i]);
        if (!t || i + 1 < cover) continue;
        const Rect letters = drawnArea(visits[i]);
        if (letters.w <= 0 || letters.h <= 0) continue;
        for (size_t j = i + 1; j < visits.size(); ++j) {
            const UIVisit& v = visits[j];
            if (!drawsOver(v) || isUnder(v.graphic->gameObject(), t->gameObject())) continue;
            const Rect over = drawnArea(v);
            const Rect both = intersect(letters, over);
            // A shade laid over the whole line is meant; a picture over part of it hides words.
            if (both.w <= kSlack || both.h <= kSlack || !solidIn(v, both)) continue;
            if (inside(letters, over)) break; // under a page or a shade laid over all of it
            out.push_back({'e', PathOf(t->gameObject()), "partly under " + PathOf(v.graphic->gameObject())});
            break;
        }
    }
}

void checkContrast(std::vector<LayoutFailure>& out) {
    // DrawUnder needs an open renderer; a headless one is opened if there is none, and it stays
    // open afterwards.
    if (!Renderer::IsOpen()) Renderer::Open({.headless = true});
    auto wanted = [](const UIVisit& v) {
        const Text* t = shownText(v);
        // Text that is partly faded, or on a switched-off button, is left out of this check.
        return t && v.alpha >= 1 && !onSwitchedOffButton(*t);
    };
    Renderer::DrawUnder(wanted, [&](const UIVisit& v, const Bitmap& below) {
        const Text& t = *shownText(v);
        const double need = t.bold && t.fontSize >= 24 ? 3.0 : 4.5;
        const double got = contrast(v, t, below);
        // The tiny margin keeps a ratio that equals the limit from failing through rounding.
        if (got + 1e-9 >= need) return;
        std::ostringstream s;
        s.precision(2);
        s << std::fixed << "contrast " << got << ":1 against what is under it, under " << need << ":1";
        out.push_back({'d', PathOf(t.gameObject()), s.str()});
    });
}

} // namespace

std::string PathOf(const GameObject* object) {
    std::string path;
    // Each parent's name goes in front, so "OK" becomes "Card/OK" and then "StoreNotice/Card/OK".
    // A null object gives an empty path.
    for (const GameObject* o = object; o; o = o->parent()) path = path.empty() ? o->name : o->name + "/" + path;
    return path;
}

std::vector<LayoutFailure> CheckLayout(const GameObject* readable) {
    std::vector<UIVisit> visits;
    UITree::Walk([&](const UIVisit& v) { visits.push_back(v); });
    std::vector<LayoutFailure> out;
    checkTargets(visits, out);
    checkTexts(visits, readable, out);
    checkOverlaps(visits, out);
    checkContrast(out);
    return out;
}

std::string Describe(const std::vector<LayoutFailure>& failures) {
    // Stays empty when there are no failures.
    std::string s;
    for (auto& f : failures) s += std::string("(") + f.rule + ") " + f.path + ": " + f.detail + "\n";
    return s;
}

} // namespace testing_support
