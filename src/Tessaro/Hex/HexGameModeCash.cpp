// The game mode's side of the cash layer: guide masks, the skip button's glow, banner pacing.
#include "Tessaro/Hex/HexGameMode.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Tessaro/Hex/PuzzleHooks.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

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
    for (const char* name : {"effict", "hand"})
        if (engine::GameObject* child = ADButton->Find(name)) child->SetActive(bshow);
}

void HexGameMode::ADButtonEffects(bool /*bshow*/) {
    if (!ADButton) return;
    engine::GameObject* glow = ADButton->Find("effict");
    if (!glow || glow->activeSelf()) return;
    int T = PpcManager::Instance().getTotelLevel();
    // Stages 10, 20, ... are harder: the way out is offered sooner.
    int after = T % 10 == 0 ? 5 : 8;
    if (GameBoard::StepNumber >= after) SetADButtonEffects(true);
}

void HexGameMode::ShowADButtonNoviceGuide() {
    MainControll* main = MainControll::MainControl();
    if (!main || !ADButton) return;
    main->ShowHightLight(ADButton.get(), true);
    if (engine::GameObject* btn = main->gameObject()->Find("NoviceGuideMask/NoviceGuideMaskBtn")) btn->SetActive(false);
}

void HexGameMode::checkPpC() {
    if (!PpcManager::Instance().cashLayerOn() || isShowYYD) return;
    auto& ppc = PpcManager::Instance();
    isShowYYD = true;
    nextFire = engine::Time::time + fireRate;
    ppc.EventPpHomePageImpression();
    ppc.closeBanner();
    ppc.ShowBanner(); // none while ads are skipped or the build is a white bag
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
