#pragma once
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace testing_support {

// How a picture compares with the one checked in beside the sources.
struct GoldenResult {
    bool same = false;     // within the tolerance
    std::string message;   // what differed, and where the pictures of the failure went
};

// The tolerance of a golden picture: a pixel is off when a channel differs by more than
// kGoldenLevels, and at most kGoldenShare of the pixels may be off.
inline constexpr int kGoldenLevels = 8;
inline constexpr double kGoldenShare = 0.005;

// Pixels off by more than kGoldenLevels in a channel (every pixel when the sizes differ).
size_t PixelsOff(const engine::Bitmap& expected, const engine::Bitmap& actual);

// The expected picture dimmed to grey, with the pixels that are off in magenta.
engine::Bitmap DifferencePicture(const engine::Bitmap& expected, const engine::Bitmap& actual);

// Compares `actual` with the picture at `golden`. On a failure the actual picture and the
// difference go to `failures`/NAME.png and NAME.diff.png, and the message names both.
GoldenResult CompareWithGolden(const engine::Bitmap& actual, const std::string& golden, const std::string& failures);

// The folder to write golden pictures into instead of comparing (HEXMERGE_SCREENS_UPDATE), or empty.
std::string GoldenUpdateFolder();

// Thumbnails of the pictures in a grid, `columns` wide, each with its name under it.
engine::Bitmap ContactSheet(const std::vector<std::pair<std::string, engine::Bitmap>>& pictures, int columns);

} // namespace testing_support
