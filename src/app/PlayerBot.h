#pragma once
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class PointerClickHandler;
} // namespace engine

// Plays the "Game" screen as a new player would. It reads whatever it likes to decide (the
// board, the popups, what is drawn on top), but acts only by queueing pointer events, so a
// panel that swallows every touch stops it exactly as it would stop a finger.
class PlayerBot {
public:
    // `pauseScale` shortens (or lengthens) the pauses a person takes before a move on the board;
    // a tap on a popup or a panel is never slower than at scale 1 (nobody ponders a Close).
    explicit PlayerBot(uint64_t seed, double pauseScale = 1);

    // Once per frame, before the world steps; `now` is game time in seconds.
    void Update(double now);

    // What takes the touches on screen now, most of the screen first:
    // "ShellCanvas/MainControll/ParentPanel/RataUs 100%, ...". Empty when nothing does.
    std::string OnTop() const;

    int Taps(const std::string& name) const; // taps on buttons of that name so far
    void SetPauseScale(double scale) { pauseScale_ = scale; }
    int Drags() const { return drags_; }

private:
    struct Target {
        engine::PointerClickHandler* handler;
        engine::GameObject* object;
        engine::Vec2 point;
    };
    struct Pending {
        int kind; // an engine::Input::EventKind
        engine::Vec2 point;
        int waitFrames; // frames to let pass before this one is queued
        engine::Ref<engine::GameObject> backOf; // a back key: the screen it is for, gone by the time it lands: dropped
    };

    std::vector<Target> tappable() const;
    bool answerPopups(const std::vector<Target>& targets, double now);
    // Anything on the topmost panel or popup that the named answers above do not know.
    bool answerTop(const std::vector<Target>& targets, double now);
    // A panel or popup left unanswered on top for a while: the back key, as a player would.
    bool backOutOfTop(double now);
    static engine::GameObject* topModal();
    // A ready chest or a shown game flash is mostly taken; the other bonuses now and then.
    bool takeBonus(const std::vector<Target>& targets, double now);
    bool playBoard(double now);
    bool boardIdle() const;
    std::vector<engine::Vec2> bestChain();
    void tap(const Target& t, double now);
    void afterAction(double now, double minPause, double maxPause, double scale);
    double uniform(double lo, double hi);
    bool chance(double p);
    const Target* pick(const std::vector<std::pair<const Target*, int>>& weighted);

    std::mt19937_64 rng_;
    std::deque<Pending> pending_;
    double nextAt_ = 0;     // no new decision before this
    double lastActAt_ = 0;  // the last tap or drag
    engine::Ref<engine::GameObject> adSeen_; // the ad overlay already decided on
    engine::Ref<engine::GameObject> top_;    // the topmost panel or popup, and since when
    double topSince_ = 0;
    engine::Ref<engine::GameObject> backedOut_; // the screen the back key was pressed for: once a screen
    std::map<std::string, int> taps_;
    int drags_ = 0;
    double pauseScale_ = 1;
};
