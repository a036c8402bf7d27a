#pragma once
#include "engine/Math.h"

#include <deque>
#include <optional>
#include <string>

// Requests one cash tier the way a player does: the cash catalogue from the home screen, the
// tier's Redeem button, the e-mail address typed into both fields of the popup, Submit. Every
// step is a tap or typing through the input queue; the player bot stands aside meanwhile.
class CashOutDriver {
public:
    CashOutDriver(int tier, float dollars, std::string email, double now);

    // Once per frame, before the world steps. False once it is over: submitted or given up.
    bool Update(double now);
    bool Submitted() const { return submitted_; }
    int Tier() const { return tier_; }
    // The step it gave up at ("the catalogue did not open"), empty otherwise.
    const std::string& GaveUpAt() const { return gaveUpAt_; }

private:
    enum class Step { OpenCatalogue, PressRedeem, TypeAddress, TypeConfirmation, Submit, Over };
    bool act(Step step); // true when this step's action could be taken
    bool reached(Step step) const;
    void tapAt(engine::Vec2 point);
    bool type(const std::string& field);

    struct Event {
        int kind; // an engine::Input::EventKind, or -1 for typed text
        engine::Vec2 point;
        std::string text;
    };
    int tier_;
    float dollars_;
    std::string email_;
    double startedBalance_ = 0;
    Step step_ = Step::OpenCatalogue;
    double stepSince_, nextTryAt_;
    std::deque<Event> pending_; // one a frame
    bool acted_ = false; // this step's action was taken
    bool submitted_ = false;
    std::string gaveUpAt_;
};
