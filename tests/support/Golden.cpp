/*
 * Judges a rendered picture against a stored one with two tolerances, one per channel and one for
 * the share of pixels that are off. CompareWithGolden loads the stored picture, counts with
 * PixelsOff and, on a failure, writes the pictures that show what went wrong. ContactSheet stands
 * apart from this: it shrinks a set of pictures and lays them out with labels.
 */
#include "support/Golden.h"

#include "engine/PngFile.h"
#include "engine/TextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace engine;

namespace testing_support {
namespace {
// Returned as int so that the subtraction in off can go below zero; unsigned values would wrap
// round.
int channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

bool off(uint32_t a, uint32_t b) {
    // Alpha is compared like the colours. A difference of exactly kGoldenLevels still passes: with
    // 8, a channel of 100 against 108 is fine and 109 is off.
    for (int shift : {0, 8, 16, 24})
        if (std::abs(channel(a, shift) - channel(b, shift)) > kGoldenLevels) return true;
    return false;
}

// A quarter-size copy, each pixel the mean of its 4 x 4 block.
Bitmap quarter(const Bitmap& b) {
    // Whole division drops what is left over: a width of 722 gives 180, and the last two columns
    // are not read.
    Bitmap out(b.width / 4, b.height / 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {};
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx) {
                    uint32_t p = b.at(x * 4 + dx, y * 4 + dy);
                    for (int c = 0; c < 4; ++c) sum[c] += channel(p, c * 8);
                }
            // The copy is made opaque whatever the source alpha was, so the loop below fills in
            // the three colours alone.
            uint32_t p = 0xFF000000;
            for (int c = 0; c < 3; ++c) p |= uint32_t(sum[c] / 16) << (c * 8);
            out.at(x, y) = p;
        }
    return out;
}
} // namespace

size_t PixelsOff(const Bitmap& expected, const Bitmap& actual) {
    // Pictures of different sizes have no matching pixels, so the larger count is returned before
    // anything is indexed.
    if (expected.width != actual.width || expected.height != actual.height)
        return std::max(expected.pixels.size(), actual.pixels.size());
    size_t n = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i) n += off(expected.pixels[i], actual.pixels[i]);
    return n;
}

Bitmap DifferencePicture(const Bitmap& expected, const Bitmap& actual) {
    Bitmap out(expected.width, expected.height);
    const bool sameSize = expected.width == actual.width && expected.height == actual.height;
    for (size_t i = 0; i < expected.pixels.size(); ++i) {
        uint32_t p = expected.pixels[i];
        // The size test comes first, so `actual` is not indexed when its size differs; the whole
        // picture is then magenta.
        if (!sameSize || off(p, actual.pixels[i])) {
            out.pixels[i] = 0xFFFF00FF;
            continue;
        }
        // Dims to a third and lifts by 40, so the grey runs from 40 for black to 125 for white
        // (255 / 3 + 40) and magenta stands out.
        uint32_t grey = uint32_t((channel(p, 16) + channel(p, 8) + channel(p, 0)) / 3 / 3 + 40);
        out.pixels[i] = 0xFF000000 | grey << 16 | grey << 8 | grey;
    }
    return out;
}

GoldenResult CompareWithGolden(const Bitmap& actual, const std::string& golden, const std::string& failures) {
    GoldenResult result;
    const std::optional<Bitmap> expected = PngFile::Load(golden);
    std::ostringstream what;
    size_t offCount = 0;
    if (!expected) {
        what << "no picture at " << golden;
    } else {
        offCount = PixelsOff(*expected, actual);
        // An empty picture counts as wholly off, which also keeps the division away from zero.
        const double share = actual.pixels.empty() ? 1 : double(offCount) / double(actual.pixels.size());
        result.same = expected->width == actual.width && expected->height == actual.height && share <= kGoldenShare;
        // A match ends here with an empty message and no files written.
        if (result.same) return result;
        what.precision(2);
        what << std::fixed << offCount << " pixels (" << share * 100 << " %) off by more than " << kGoldenLevels
             << " levels from " << golden << " (" << expected->width << "x" << expected->height << " against "
             << actual.width << "x" << actual.height << "), more than " << kGoldenShare * 100 << " %";
    }
    std::error_code ec;
    std::filesystem::create_directories(failures, ec);
    const std::string name = std::filesystem::path(golden).stem().string();
    const std::string shot = failures + "/" + name + ".png";
    PngFile::Save(actual, shot);
    what << "; this run's picture: " << shot;
    if (expected) {
        const std::string diff = failures + "/" + name + ".diff.png";
        PngFile::Save(DifferencePicture(*expected, actual), diff);
        what << ", the difference (magenta): " << diff;
    }
    result.message = what.str();
    return result;
}

std::string GoldenUpdateFolder() {
    const char* dir = std::getenv("HEXMERGE_SCREENS_UPDATE");
    // A std::string must not be built from a null pointer, so an unset variable becomes an empty
    // string.
    return dir ? dir : "";
}

Bitmap ContactSheet(const std::vector<std::pair<std::string, Bitmap>>& pictures, int columns) {
    constexpr int kGap = 16, kLabel = 36;
    int thumbW = 0, thumbH = 0;
    std::vector<Bitmap> thumbs;
    for (auto& [name, picture] : pictures) {
        thumbs.push_back(quarter(picture));
        thumbW = std::max(thumbW, thumbs.back().width);
        thumbH = std::max(thumbH, thumbs.back().height);
    }
    // Rounds up so that a part-filled row gets its space: 7 pictures in 3 columns give (7 + 2) / 3
    // = 3 rows. `columns` must be at least 1.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    Bitmap sheet(kGap + columns * (thumbW + kGap), kGap + rows * (thumbH + kLabel + kGap));
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), 0xFF0D1120);
    TextStyle style;
    style.size = 18;
    style.bold = true;
    // A label may be wider than its thumbnail by one gap; once centred it reaches 8 pixels into
    // the gap on either side.
    style.maxWidth = thumbW + kGap;
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const int x = kGap + int(i % size_t(columns)) * (thumbW + kGap);
        const int y = kGap + int(i / size_t(columns)) * (thumbH + kLabel + kGap);
        sheet.Draw(thumbs[i], x, y);
        const Bitmap label = TextLayout::Render(pictures[i].first, style);
        sheet.Draw(label, x + (thumbW - label.width) / 2, y + thumbH + (kLabel - label.height) / 2);
    }
    return sheet;
}

} // namespace testing_support
