#pragma once
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <string>
#include <utility>
#include <vector>

// A plot drawn with the engine's own bitmaps and fonts: lines and bars over a value range,
// with axes, ticks, a title and a legend.
class Chart {
public:
    struct Point {
        double x, y;
    };

    Chart(int width, int height, std::string title, std::string xLabel, std::string yLabel);

    // The value range the plot area shows; the y range is widened to a round top.
    void SetRange(double x0, double x1, double y0, double y1);
    // A logarithmic x axis (x0 above 0): the first stages get as much room as the last thousand.
    void SetLogX(bool on) { logX_ = on; }
    void Line(const std::vector<Point>& points, engine::Color color, float width);
    void Bar(double x0, double x1, double y0, double y1, engine::Color color);
    void AddLegend(const std::string& label, engine::Color color);

    // The finished picture (axes and texts over what was drawn).
    const engine::Bitmap& Draw();
    bool Save(const std::string& path);

    // Where a value lands in pixels (for tests that look at the picture).
    engine::Vec2 ToPixel(double x, double y) const;

private:
    void text(const std::string& s, int size, engine::Color c, int x, int y, bool centred, bool bold = false);

    engine::Bitmap bitmap_;
    std::string title_, xLabel_, yLabel_;
    engine::Rect plot_;
    double x0_ = 0, x1_ = 1, y0_ = 0, y1_ = 1;
    std::vector<std::pair<std::string, engine::Color>> legend_;
    bool drawn_ = false;
    bool logX_ = false;
};

// Palette of the charts' series: as many distinct colours as there are reward sources.
engine::Color SeriesColor(int index, float alpha = 1);
