/*
 * Runs one of two callbacks according to the prompt's state; since that is set to Cancelled on
 * entry, refuseAction runs without waiting a frame.
 */
#include "Tessaro/Hex/LoadSavegameUI.h"

namespace Tessaro::Hex {

engine::Sequence LoadSavegameUI::Execute(std::function<void()> okAction, std::function<void()> refuseAction) {
    state = State::Cancelled;
    for (;;) {
        if (state == State::Confimred) {
            if (okAction) okAction();
            co_return;
        }
        if (state == State::Cancelled) {
            if (refuseAction) refuseAction();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

} // namespace Tessaro::Hex
