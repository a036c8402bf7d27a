// The game mode's side of the guide and the cash layer: the guide masks, the skip button's
// glow, banner pacing and the cash switch; what they do in the cash layer is the hooks'.
#include "Tessaro/Hex/HexGameMode.h"

#include "Tessaro/Hex/PuzzleHooks.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "services/StageCounter.h"

namespace Tessaro::Hex {
namespace {
void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
} // namespace

void HexGameMode::ShowMask(int index) {
    show(Mask1, false);
    show(Mask2, false);
    show(Mask3, false);
    if (index == 1) show(Mask1, true);
    else if (index == 2) show(Mask2, true);
    else if (index == 3) show(Mask3, true);
}

void HexGameMode::SetADButtonEffects(bool bshow) {
    if (!ADButton) return;
    for (engine::GameObject* child : {ADButton->FindOrReport("effict"), ADButton->FindOrReport("hand")})
        if (child) child->SetActive(bshow);
}

void HexGameMode::ADButtonEffects(bool /*bshow*/) {
    if (!ADButton) return;
    engine::GameObject* glow = ADButton->FindOrReport("effict");
    if (!glow || glow->activeSelf()) return;
    int T = StageCounter::Current();
    // Stages 10, 20, ... are harder: the way out is offered sooner.
    int after = T % 10 == 0 ? 5 : 8;
    if (GameBoard::StepNumber >= after) SetADButtonEffects(true);
}

void HexGameMode::checkPpC() {
    PuzzleHooks& hooks = PuzzleHooks::Current();
    if (!hooks.CashLayerOn() || isShowYYD) return;
    isShowYYD = true;
    nextFire = engine::Time::time + fireRate;
    hooks.BannerPacingStarted();
}

void HexGameMode::refreshIsOpen(bool isOpen) {
    if (!isOpen && gameBoard) gameBoard->ClearAllPpcIcon();
    // The plugin reports the switch after the first stage has started: the pacing starts then.
    if (isOpen) checkPpC();
}

engine::Sequence HexGameMode::registerAsListener() {
    co_await engine::NextFrame();
    switch_ = PuzzleHooks::Current().HearCashSwitch([this](bool isOpen) { refreshIsOpen(isOpen); });
}

} // namespace Tessaro::Hex
