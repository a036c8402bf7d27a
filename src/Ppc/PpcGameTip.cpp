/*
 * Puts a line of text on screen and hides it by deactivating its own object after a hold time.
 * Activation starts the countdown through OnEnable, so ShowFor restarts it by hand just when the
 * object is already active.
 */
#include "Ppc/PpcGameTip.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/ProcessReset.h"

using namespace engine;

void PpcGameTip::Awake() { Controll = this; }

void PpcGameTip::OnDestroy() {
    if (Controll == this) Controll = nullptr;
}

void PpcGameTip::Show(const std::string& tip) {
    if (TipText) TipText->text = tip.empty() ? videoTip : tip;
}

void PpcGameTip::ShowFor(const std::string& tip, double seconds) {
    Show(tip);
    // Set before the activation below, because the countdown that OnEnable starts takes its length
    // from here.
    holdSeconds_ = seconds;
    if (!gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(true);
        return;
    }
    StopSequence(hiding_);
    hiding_ = StartSequence(hideLater());
}

void PpcGameTip::OnEnable() { hiding_ = StartSequence(hideLater()); }

Sequence PpcGameTip::hideLater() {
    double seconds = holdSeconds_;
    holdSeconds_ = kShowSeconds; // a plain Show keeps its own time
    co_await Seconds(seconds);
    gameObject()->SetActive(false);
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    PpcGameTip::Controll = nullptr;
});
} // namespace
