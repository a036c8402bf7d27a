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

void PpcGameTip::OnEnable() { StartSequence(hideLater()); }

Sequence PpcGameTip::hideLater() {
    co_await Seconds(kShowSeconds);
    gameObject()->SetActive(false);
}

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kRegistrations, [] {
    PpcGameTip::Controll = nullptr;
});
} // namespace
