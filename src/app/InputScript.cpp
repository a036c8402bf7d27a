/*
 * Turns a text script into timed steps and feeds them to the engine's input queue as the frames
 * pass. Load reads the file and hands its text to Parse, which checks each line, stops at the
 * first bad one and sorts the steps by time. Run is then called once a frame: it first sends one
 * event left over in pending_, and only when none is left does it start steps that are due. Drags,
 * taps and typing spread over several frames through pending_, while presses, back keys and
 * screenshots finish in the call that reaches them.
 */
#include "app/InputScript.h"

#include "engine/Application.h"
#include "engine/BoundedFile.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/UITree.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using engine::Input;
using engine::Vec2;

namespace {
// Bounds that keep a headless run finite: a step later than a day never comes, and points and
// cells far off any screen mean a typing error.
constexpr double kLatestStep = 86400;
constexpr double kLargestCoordinate = 1e6;
// In bytes: 4 << 20 is 4194304, and the error message shifts it back by 20 to say 4 MB.
constexpr size_t kLargestScript = 4 << 20;

// Accepts a string only when all of it is one finite number: "12x" fails because 2 of its 3
// characters are used, and "inf" and "nan" fail the finite test.
bool number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        // std::stod throws for text with no number in it and for a value out of range; both count
        // as not a number.
        return false;
    }
}
} // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script \"" + path + "\" is a folder, not a file";
        return std::nullopt;
    }
    // A regular file only, read with a bound: a pipe would wait for ever, a device never end.
    std::string why;
    // A size that cannot be had is no error here: the bounded read below then gives the reason.
    std::error_code sizeError;
    if (auto size = std::filesystem::file_size(path, sizeError); !sizeError && size > kLargestScript) {
        error = "the script \"" + path + "\" is larger than " + std::to_string(kLargestScript >> 20) + " MB";
        return std::nullopt;
    }
    auto text = engine::ReadBoundedFile(path, std::int64_t(kLargestScript), why);
    if (!text) {
        error = "cannot read the script \"" + path + "\": " + why;
        return std::nullopt;
    }
    // An editor's byte-order mark only says the text is UTF-8.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return Parse(*text, path, error);
}

// The first bad line ends the parse with no script at all, so a run never plays half of one. Text
// with no commands gives an empty script, which is finished at once.
std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // A typed text is the rest of its line as written, '#' included.
        std::string body = line;
        {
            std::istringstream head(line);
            std::string a, t, c;
            if (!(head >> a >> t >> c) || c != "type") body = line.substr(0, line.find('#'));
        }
        std::istringstream words(body);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        // Returning nullopt from here lets each check below set the error and leave Parse in one
        // statement.
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNo) + ": " + line + ": " + why;
            return std::nullopt;
        };
        double at = 0;
        if (w.size() < 3 || w[0] != "at" || !number(w[1], at) || at < 0)
            return fail("a command starts with \"at SECONDS\" and names what to do");
        if (at > kLatestStep) return fail("a step comes at most " + std::to_string(int(kLatestStep)) + " seconds in");
        std::string cmd = w[2];
        std::vector<double> nums;
        // Only these commands take numbers; the words after the others are names, files or text
        // and stay unparsed.
        if (cmd == "tap" || cmd == "drag" || cmd == "drag-cells") {
            for (size_t i = 3; i < w.size(); ++i) {
                double v = 0;
                if (!number(w[i], v)) return fail("\"" + w[i] + "\" is not a number");
                // The bound also keeps the later casts to float and int within range.
                if (std::fabs(v) > kLargestCoordinate) return fail("\"" + w[i] + "\" is far off the screen");
                if (cmd == "drag-cells" && v != std::floor(v)) return fail("\"" + w[i] + "\" is not a whole cell number");
                nums.push_back(v);
            }
        }
        Step s;
        s.at = at;
        s.line = lineNo;
        // A tap keeps the default kind, Drag, with a single point: startDrag then queues the press
        // now and the release for the next frame, with no moves between.
        if (cmd == "tap") {
            if (nums.size() != 2) return fail("tap needs X Y");
            s.points.push_back({float(nums[0]), float(nums[1])});
        } else if (cmd == "drag") {
            if (nums.size() < 4 || nums.size() % 2) return fail("drag needs two or more X Y points");
            // Numbers pair up in order: "10 20 30 40" becomes the points (10, 20) and (30, 40).
            for (size_t i = 0; i < nums.size(); i += 2) s.points.push_back({float(nums[i]), float(nums[i + 1])});
        } else if (cmd == "drag-cells") {
            if (nums.size() < 2 || nums.size() % 2) return fail("drag-cells needs one or more COLUMN ROW pairs");
            s.kind = Step::Cells;
            for (size_t i = 0; i < nums.size(); i += 2) s.cells.emplace_back(int(nums[i]), int(nums[i + 1]));
        } else if (cmd == "press" && w.size() == 4) {
            s.kind = Step::Press;
            s.text = w[3];
        } else if (cmd == "type" && w.size() >= 5) {
            s.kind = Step::Type;
            s.text = w[3];
            // The text starts after the single space that follows the name.
            size_t at = body.find(w[3], body.find("type") + 4) + w[3].size() + 1;
            // In "at 1 type Mail a b" the search for the name starts at 9, just after "type", and
            // finds it at 10; adding its 4 letters and one space gives 15, so "a b" is typed.
            std::string typed = body.substr(at);
            while (!typed.empty() && (typed.back() == '\r' || typed.back() == '\n')) typed.pop_back();
            s.typed = typed;
        } else if (cmd == "key" && w.size() == 4 && w[3] == "back") {
            s.kind = Step::Back;
        } else if (cmd == "shot" && w.size() == 4) {
            s.kind = Step::Shot;
            s.text = w[3];
        } else if (cmd == "quit" && w.size() == 3) {
            s.kind = Step::Quit;
        } else {
            return fail("unknown command; use tap, drag, drag-cells, press NAME, type NAME TEXT, key back, shot FILE or quit");
        }
        script.steps_.push_back(s);
    }
    // Run stops at the first step that is not due, so the steps must be in time order. The stable
    // sort keeps steps of equal time in the order they were written.
    std::stable_sort(script.steps_.begin(), script.steps_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return script;
}

// Queues the press at once and leaves the rest in pending_, one event for each later frame. Three
// points take four frames: press, move to the second, move to the third, release at the third. No
// points means no press, so nothing is left held down.
void InputScript::startDrag(const std::vector<Vec2>& points) {
    if (points.empty()) return;
    Input::Queue(Input::EventKind::PointerDown, points.front());
    for (size_t i = 1; i < points.size(); ++i) pending_.push_back({false, points[i], std::nullopt});
    pending_.push_back({true, points.back(), std::nullopt});
}

namespace {
// The front-most active, interactable button on an object of that name.
engine::Button* buttonNamed(const std::string& name) {
    // Each match replaces the one before, so the last one the walk visits is returned; null when
    // there is none.
    engine::Button* found = nullptr;
    engine::UITree::Walk([&](const engine::UIVisit& v) {
        engine::GameObject* o = v.graphic->gameObject();
        if (o->name != name || !v.interactable) return;
        if (auto* b = o->GetComponent<engine::Button>(); b && b->interactable && b->isActiveAndEnabled()) found = b;
    });
    return found;
}

// The screen rect of the front-most active text field named NAME.
std::optional<engine::Rect> fieldRect(const std::string& name) {
    std::optional<engine::Rect> found;
    engine::UITree::Walk([&](const engine::UIVisit& v) {
        engine::GameObject* o = v.graphic->gameObject();
        if (o->name != name || !v.interactable) return;
        if (auto* f = o->GetComponent<engine::InputField>(); f && f->isActiveAndEnabled()) found = v.rect;
    });
    return found;
}
} // namespace

void InputScript::Run(double now, const Hooks& hooks) {
    // One event a frame, in the order queued. Due steps wait meanwhile, so a long drag delays what
    // follows it rather than mixing with it.
    if (!pending_.empty()) {
        PointerEvent e = pending_.front();
        pending_.erase(pending_.begin());
        if (e.typed) Input::QueueText(*e.typed);
        else Input::Queue(e.up ? Input::EventKind::PointerUp : Input::EventKind::PointerMove, e.point);
        return; // a drag or typing in progress holds the rest of the script
    }
    // The small tolerance lets a step run on its frame when summed frame times fall a hair short
    // of its time.
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        // The step is counted as done before it runs, so one that finds no target logs a warning
        // and is not tried again.
        const Step& s = steps_[next_++];
        switch (s.kind) {
        case Step::Drag: startDrag(s.points); return;
        case Step::Cells: {
            std::vector<Vec2> points;
            for (auto [c, r] : s.cells) {
                // A cell without a screen point, or a missing hook, is warned about and left out;
                // the drag goes on through the remaining cells, and does nothing if none remain.
                auto p = hooks.cellToScreen ? hooks.cellToScreen(c, r) : std::nullopt;
                if (p) points.push_back(*p);
                else engine::Log::Warning("InputScript line " + std::to_string(s.line) + ": no board cell " +
                                          std::to_string(c) + " " + std::to_string(r));
            }
            startDrag(points);
            return;
        }
        case Step::Type: {
            std::optional<engine::Rect> rect = fieldRect(s.text);
            if (!rect) {
                engine::Log::Warning("InputScript line " + std::to_string(s.line) + ": no active text field \"" + s.text + "\"");
                break;
            }
            // A finger focuses the field, then the keyboard types into it.
            Vec2 centre{rect->x + rect->w / 2, rect->y + rect->h / 2};
            Input::Queue(Input::EventKind::PointerDown, centre);
            // The release goes out on the next frame and the text on the one after, so the tap is
            // complete before the typing starts. The text entry carries a point only to fill the
            // field.
            pending_.push_back({true, centre, std::nullopt});
            pending_.push_back({false, centre, s.typed});
            return;
        }
        case Step::Back: Input::Queue(Input::EventKind::Back); break;
        // Returns at once, so later steps due in this same frame are not started.
        case Step::Quit: engine::Application::Quit(); return;
        case Step::Shot:
            if (hooks.screenshot) hooks.screenshot(s.text);
            break;
        case Step::Press:
            if (engine::Button* button = buttonNamed(s.text)) button->Click();
            else engine::Log::Warning("InputScript line " + std::to_string(s.line) + ": no active button \"" + s.text + "\"");
            break;
        }
    }
}
