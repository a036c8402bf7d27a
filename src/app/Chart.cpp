/*
 * Draws straight into one bitmap: Line and Bar turn values into pixels at once with ToPixel, so
 * the range and the kind of x axis have to be set before them. Legend entries are only collected
 * until Draw, which adds grid, ticks, axes, titles and legend a single time and then keeps
 * returning the same picture; legend entries added later do not appear. Save goes through Draw, so
 * it needs no call to it first.
 */
#include "app/Chart.h"

#include "engine/Format.h"
#include "engine/PngFile.h"
#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>

using engine::Color;

namespace {
const Color kInk{0.15f, 0.15f, 0.18f, 1};
const Color kGrid{0.88f, 0.89f, 0.91f, 1};

// A round step giving about `ticks` divisions of `span`.
double niceStep(double span, int ticks) {
    // For a span of 1200 and 5 ticks raw is 240 and p is 100, so 2.5 is the first factor that fits
    // and the step is 250. The span must be above zero for the logarithm.
    double raw = span / ticks;
    double p = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * p) return m * p;
    return 10 * p;
}

// Sizes from 10000 on are shown in whole thousands: 12400 becomes "12k". Smaller ones keep at most
// two decimals: 0.126 becomes "0.13".
std::string tickText(double v) {
    if (std::fabs(v) >= 10000) return engine::Format::Shortest(float(std::round(v / 1000))) + "k";
    return engine::Format::Shortest(float(std::round(v * 100) / 100));
}
} // namespace

// The palette has 13 colours; index 13 starts over with the first.
Color SeriesColor(int index, float alpha) {
    static const Color palette[] = {{0.12f, 0.47f, 0.71f}, {1.0f, 0.5f, 0.05f}, {0.17f, 0.63f, 0.17f},
                                    {0.84f, 0.15f, 0.16f}, {0.58f, 0.4f, 0.74f}, {0.55f, 0.34f, 0.29f},
                                    {0.89f, 0.47f, 0.76f}, {0.5f, 0.5f, 0.5f},   {0.74f, 0.74f, 0.13f},
                                    {0.09f, 0.75f, 0.81f}, {0.0f, 0.0f, 0.5f},   {0.6f, 0.9f, 0.4f},
                                    {1.0f, 0.85f, 0.1f}};
    Color c = palette[size_t(index) % std::size(palette)];
    c.a = alpha;
    return c;
}

Chart::Chart(int width, int height, std::string title, std::string xLabel, std::string yLabel)
    : bitmap_(width, height), title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {
    // Opaque white is also the mark by which Draw knows a pixel that nothing has touched.
    std::fill(bitmap_.pixels.begin(), bitmap_.pixels.end(), 0xFFFFFFFFu);
    // The margins leave 90 pixels for the y labels, 60 above, 70 below and 280 for the legend: 900
    // by 600 gives a plot of 530 by 470.
    plot_ = {90, 60, float(width - 90 - 280), float(height - 60 - 70)};
}

void Chart::SetRange(double x0, double x1, double y0, double y1) {
    // An empty or reversed range becomes one unit wide, which keeps ToPixel from dividing by zero.
    if (x1 <= x0) x1 = x0 + 1;
    if (y1 <= y0) y1 = y0 + 1;
    // A range of 0 to 37 has a step of 10, so the top moves up to 40 and falls on a grid line.
    double step = niceStep(y1 - y0, 5);
    x0_ = x0, x1_ = x1, y0_ = y0, y1_ = y0 + std::ceil((y1 - y0) / step) * step;
}

engine::Vec2 Chart::ToPixel(double x, double y) const {
    // On a logarithmic axis x is held at x0 or above; with 1 to 1000, the value 10 lands a third
    // of the way along.
    const double along = logX_ ? std::log(std::max(x, x0_) / x0_) / std::log(x1_ / x0_) : (x - x0_) / (x1_ - x0_);
    return {float(plot_.x + along * plot_.w), float(plot_.y + plot_.h - (y - y0_) / (y1_ - y0_) * plot_.h)};
}

void Chart::Line(const std::vector<Point>& points, Color color, float width) {
    if (points.empty()) return;
    // Coverage per pixel first, blended once: overlapping strokes of one line do not darken it.
    std::vector<float> cover(bitmap_.pixels.size(), 0);
    float r = width / 2;
    auto stamp = [&](engine::Vec2 c) {
        for (int y = int(c.y - r - 1); y <= int(c.y + r + 1); ++y)
            for (int x = int(c.x - r - 1); x <= int(c.x + r + 1); ++x) {
                if (x < plot_.x || y < plot_.y || x >= plot_.x + plot_.w || y >= plot_.y + plot_.h) continue;
                float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
                // With a width of 3 a pixel is fully covered up to 1 from the centre and fades to
                // nothing at 2.
                float k = std::clamp(r + 0.5f - d, 0.f, 1.f);
                float& cell = cover[size_t(y) * bitmap_.width + x];
                cell = std::max(cell, k);
            }
    };
    engine::Vec2 last = ToPixel(points[0].x, points[0].y);
    stamp(last);
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vec2 next = ToPixel(points[i].x, points[i].y);
        float len = std::hypot(next.x - last.x, next.y - last.y);
        // Two stamps a pixel leave no gaps; a repeated point still gets one.
        int steps = std::max(1, int(len * 2));
        for (int s = 1; s <= steps; ++s) {
            float t = float(s) / steps;
            stamp({last.x + (next.x - last.x) * t, last.y + (next.y - last.y) * t});
        }
        last = next;
    }
    for (int y = int(plot_.y); y < int(plot_.y + plot_.h); ++y)
        for (int x = int(plot_.x); x < int(plot_.x + plot_.w); ++x)
            if (float k = cover[size_t(y) * bitmap_.width + x]; k > 0) bitmap_.Blend(x, y, color, k);
}

void Chart::Bar(double x0, double x1, double y0, double y1, Color color) {
    // Pixel y grows downwards, so the larger value y1 gives the top edge.
    engine::Vec2 a = ToPixel(x0, y1), b = ToPixel(x1, y0);
    int left = std::max(int(std::lround(a.x)), int(plot_.x)), right = std::min(int(std::lround(b.x)), int(plot_.x + plot_.w));
    int top = std::max(int(std::lround(a.y)), int(plot_.y)), bottom = std::min(int(std::lround(b.y)), int(plot_.y + plot_.h));
    if (right <= left) right = left + 1; // a bar thinner than a pixel still shows
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) bitmap_.Blend(x, y, color, 1);
}

void Chart::AddLegend(const std::string& label, Color color) { legend_.emplace_back(label, color); }

void Chart::text(const std::string& s, int size, Color c, int x, int y, bool centred, bool bold) {
    engine::TextStyle style;
    style.size = size;
    style.color = c;
    style.bold = bold;
    style.richText = false;
    engine::Bitmap label = engine::TextLayout::Render(s, style);
    bitmap_.Draw(label, centred ? x - label.width / 2 : x, y - label.height / 2);
}

const engine::Bitmap& Chart::Draw() {
    if (drawn_) return bitmap_;
    drawn_ = true;
    // The grid goes under what was drawn: keep what is there and put the lines in the empty pixels.
    double step = niceStep(y1_ - y0_, 5);
    // Half a step of slack keeps the top line when the repeated additions overshoot y1_ slightly.
    for (double v = y0_; v <= y1_ + step / 2; v += step) {
        int y = int(std::lround(ToPixel(x0_, v).y));
        for (int x = int(plot_.x); x < int(plot_.x + plot_.w); ++x)
            if (y >= 0 && y < bitmap_.height && bitmap_.at(x, y) == 0xFFFFFFFFu) bitmap_.Blend(x, y, kGrid, 1);
        text(tickText(v), 15, kInk, int(plot_.x) - 10 - 4 * int(tickText(v).size()), y, false);
    }
    std::vector<double> xticks;
    if (logX_) {
        // A range of 1 to 50 gets ticks at 1, 2, 5, 10, 20 and 50.
        for (double decade = 1; decade <= x1_; decade *= 10)
            for (double m : {1.0, 2.0, 5.0})
                if (m * decade >= x0_ && m * decade <= x1_) xticks.push_back(m * decade);
    } else {
        double xstep = niceStep(x1_ - x0_, 8);
        // Ticks start at the first multiple of the step: 3 to 43 has a step of 5 and begins at 5.
        for (double v = std::ceil(x0_ / xstep) * xstep; v <= x1_ + 1e-9; v += xstep) xticks.push_back(v);
    }
    for (double v : xticks) {
        int x = int(std::lround(ToPixel(v, y0_).x));
        for (int y = int(plot_.y + plot_.h); y < int(plot_.y + plot_.h) + 6; ++y) bitmap_.Blend(x, y, kInk, 1);
        text(tickText(v), 15, kInk, x, int(plot_.y + plot_.h) + 18, true);
    }
    for (int x = int(plot_.x); x < int(plot_.x + plot_.w); ++x) bitmap_.Blend(x, int(plot_.y + plot_.h), kInk, 1);
    for (int y = int(plot_.y); y <= int(plot_.y + plot_.h); ++y) bitmap_.Blend(int(plot_.x), y, kInk, 1);
    text(title_, 22, kInk, bitmap_.width / 2, 28, true, true);
    text(xLabel_, 16, kInk, int(plot_.x + plot_.w / 2), bitmap_.height - 22, true);
    text(yLabel_, 16, kInk, 12, int(plot_.y) - 22, false);
    int ly = int(plot_.y) + 10;
    for (auto& [label, color] : legend_) {
        // The swatch is opaque even for a series drawn half transparent.
        Color solid = color;
        solid.a = 1;
        int lx = int(plot_.x + plot_.w) + 20;
        for (int y = ly - 6; y < ly + 6; ++y)
            for (int x = lx; x < lx + 22; ++x) bitmap_.Blend(x, y, solid, 1);
        // Inside the picture, whatever the label's length.
        engine::TextStyle style;
        style.size = 15;
        style.color = kInk;
        style.richText = false;
        engine::Bitmap words = engine::TextLayout::Render(label, style);
        bitmap_.Draw(words, std::min(lx + 30, bitmap_.width - 6 - words.width), ly - words.height / 2);
        ly += 24;
    }
    return bitmap_;
}

bool Chart::Save(const std::string& path) { return engine::PngFile::Save(Draw(), path); }
