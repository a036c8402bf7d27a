#pragma once
#include "engine/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Timed input for headless runs and tests, one command a line:
//   at T tap X Y                        pointer down and up at a design-space point
//   at T drag X1 Y1 X2 Y2 [X Y ...]     press at the first point, slide through the rest, release
//   at T drag-cells C R C R [...]       the same over board cells (column, row)
//   at T press NAME                     click the button of the active object NAME
//   at T key back                       the back key
//   at T shot FILE                      write a screenshot
//   at T quit
// T is seconds of game time since start. '#' starts a comment.
class InputScript {
public:
    struct Step {
        double at = 0;
        enum Kind { Down, Move, Up, Press, Back, Shot, Quit, Cells } kind = Down;
        engine::Vec2 point;
        std::vector<std::pair<int, int>> cells;
        std::string text;
        int line = 0;
    };

    // Reads the file; on failure the error names "file:line: text" and the reason.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& name, std::string& error);

    struct Hooks {
        std::function<std::optional<engine::Vec2>(int, int)> cellToScreen;
        std::function<void(const std::string&)> screenshot;
    };
    // Feeds every step that is due by game time `now`.
    void Run(double now, const Hooks& hooks);
    bool Finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};
