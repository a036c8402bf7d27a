#include "app/InputScript.h"

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"

#include <algorithm>
#include <fstream>
#include <sstream>

using engine::Input;
using engine::Vec2;

namespace {
constexpr double kSlideStep = 0.1; // seconds between the points of a drag

bool number(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
} // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open the script \"" + path + "\"";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNo) + ": " + line + ": " + why;
            return std::nullopt;
        };
        double at = 0;
        if (w.size() < 3 || w[0] != "at" || !number(w[1], at) || at < 0)
            return fail("a command starts with \"at SECONDS\" and names what to do");
        std::string cmd = w[2];
        std::vector<double> nums;
        if (cmd == "tap" || cmd == "drag" || cmd == "drag-cells") {
            for (size_t i = 3; i < w.size(); ++i) {
                double v = 0;
                if (!number(w[i], v)) return fail("\"" + w[i] + "\" is not a number");
                nums.push_back(v);
            }
        }
        Step s;
        s.at = at;
        s.line = lineNo;
        if (cmd == "tap") {
            if (nums.size() != 2) return fail("tap needs X Y");
            s.kind = Step::Down;
            s.point = {float(nums[0]), float(nums[1])};
            script.steps_.push_back(s);
            s.kind = Step::Up;
            s.at = at + 1.0 / 30;
            script.steps_.push_back(s);
        } else if (cmd == "drag") {
            if (nums.size() < 4 || nums.size() % 2) return fail("drag needs two or more X Y points");
            for (size_t i = 0; i < nums.size(); i += 2) {
                s.kind = i == 0 ? Step::Down : Step::Move;
                s.at = at + kSlideStep * double(i / 2);
                s.point = {float(nums[i]), float(nums[i + 1])};
                script.steps_.push_back(s);
            }
            s.kind = Step::Up;
            s.at += kSlideStep;
            script.steps_.push_back(s);
        } else if (cmd == "drag-cells") {
            if (nums.size() < 2 || nums.size() % 2) return fail("drag-cells needs one or more COLUMN ROW pairs");
            s.kind = Step::Cells;
            for (size_t i = 0; i < nums.size(); i += 2) s.cells.emplace_back(int(nums[i]), int(nums[i + 1]));
            script.steps_.push_back(s);
        } else if (cmd == "press" && w.size() == 4) {
            s.kind = Step::Press;
            s.text = w[3];
            script.steps_.push_back(s);
        } else if (cmd == "key" && w.size() == 4 && w[3] == "back") {
            s.kind = Step::Back;
            script.steps_.push_back(s);
        } else if (cmd == "shot" && w.size() == 4) {
            s.kind = Step::Shot;
            s.text = w[3];
            script.steps_.push_back(s);
        } else if (cmd == "quit" && w.size() == 3) {
            s.kind = Step::Quit;
            script.steps_.push_back(s);
        } else {
            return fail("unknown command; use tap, drag, drag-cells, press NAME, key back, shot FILE or quit");
        }
    }
    std::stable_sort(script.steps_.begin(), script.steps_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return script;
}

void InputScript::Run(double now, const Hooks& hooks) {
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        Step s = steps_[next_++];
        switch (s.kind) {
        case Step::Down: Input::Queue(Input::EventKind::PointerDown, s.point); break;
        case Step::Move: Input::Queue(Input::EventKind::PointerMove, s.point); break;
        case Step::Up: Input::Queue(Input::EventKind::PointerUp, s.point); break;
        case Step::Back: Input::Queue(Input::EventKind::Back); break;
        case Step::Quit: engine::Application::Quit(); break;
        case Step::Shot:
            if (hooks.screenshot) hooks.screenshot(s.text);
            break;
        case Step::Press: {
            engine::GameObject* target = engine::GameObject::FindAnywhere(s.text);
            engine::Button* button = target ? target->GetComponent<engine::Button>() : nullptr;
            if (button) button->Click();
            else engine::Log::Warning("InputScript line " + std::to_string(s.line) + ": no active button \"" + s.text + "\"");
            break;
        }
        case Step::Cells: {
            // Expand into timed pointer steps, placed after this one.
            std::vector<Step> expanded;
            for (size_t i = 0; i < s.cells.size(); ++i) {
                auto p = hooks.cellToScreen ? hooks.cellToScreen(s.cells[i].first, s.cells[i].second) : std::nullopt;
                if (!p) {
                    engine::Log::Warning("InputScript line " + std::to_string(s.line) + ": no board cell " +
                                         std::to_string(s.cells[i].first) + " " + std::to_string(s.cells[i].second));
                    continue;
                }
                Step e;
                e.kind = expanded.empty() ? Step::Down : Step::Move;
                e.at = s.at + kSlideStep * double(i);
                e.point = *p;
                e.line = s.line;
                expanded.push_back(e);
            }
            if (!expanded.empty()) {
                Step up = expanded.back();
                up.kind = Step::Up;
                up.at += kSlideStep;
                expanded.push_back(up);
            }
            steps_.insert(steps_.begin() + long(next_), expanded.begin(), expanded.end());
            std::stable_sort(steps_.begin() + long(next_), steps_.end(), [](auto& a, auto& b) { return a.at < b.at; });
            break;
        }
        }
    }
}
