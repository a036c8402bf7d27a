#pragma once
#include "engine/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Timed input for headless runs and tests, one command a line:
//   at T tap X Y                        press and release (next frame) at a design-space point
//   at T drag X1 Y1 X2 Y2 [X Y ...]     press at the first point, move through the rest one frame
//                                       each, release on the frame after the last
//   at T drag-cells C R C R [...]       the same over board cell centres (column, row)
//   at T press NAME                     click the front-most active, interactable button named NAME
//   at T type NAME TEXT                 tap the text field NAME, then type TEXT (the rest of the line)
//   at T key back                       the back key
//   at T shot FILE                      write a screenshot
//   at T quit
// T is seconds of game time since start. '#' starts a comment.
class InputScript {
public:
    struct Step {
        double at = 0;
        enum Kind { Drag, Press, Back, Shot, Quit, Cells, Type } kind = Drag;
        std::vector<engine::Vec2> points; // tap: one point
        std::vector<std::pair<int, int>> cells;
        std::string text;
        std::string typed; // type: the text
        int line = 0;
    };

    // Reads the file; on failure the error names "file:line: text" and the reason.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& name, std::string& error);

    struct Hooks {
        std::function<std::optional<engine::Vec2>(int, int)> cellToScreen;
        std::function<void(const std::string&)> screenshot;
    };
    // Feeds every step that is due by game time `now`; called once per frame.
    void Run(double now, const Hooks& hooks);
    bool Finished() const { return next_ >= steps_.size() && pending_.empty(); }
    const std::vector<Step>& steps() const { return steps_; }

private:
    struct PointerEvent {
        bool up;
        engine::Vec2 point;
        std::optional<std::string> typed; // a keyboard's text instead of a pointer event
    };
    void startDrag(const std::vector<engine::Vec2>& points);
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<PointerEvent> pending_; // the rest of a drag, one event a frame
};
