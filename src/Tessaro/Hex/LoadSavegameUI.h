#pragma once
#include "engine/Component.h"

#include <functional>

namespace Tessaro::Hex {

// The continue prompt. It cancels itself on its first step, so it always starts a new board.
class LoadSavegameUI : public engine::Component {
public:
    enum class State { Waiting = 0, Confimred = 1, Cancelled = 2 };
    State state = State::Waiting;

    engine::Sequence Execute(std::function<void()> okAction, std::function<void()> refuseAction);
    void Confirm() { state = State::Confimred; }
    void Cancel() { state = State::Cancelled; }
};

} // namespace Tessaro::Hex
