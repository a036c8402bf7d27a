/*
 * Opens the wheel popup and pauses the game, and stores the time when the popup reports its close
 * through the OnSpin event. The date goes under the key that BonusSpin reads at its next opening.
 */
#include "Ppc/ui/BonusSpin/BonusSpinButton.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/BonusSpin/BonusSpin.h"
#include "Ppc/util/UIUtil.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

using engine::Log;

namespace Ppc::ui {

void BonusSpinButton::Start() {
    if (auto* popup = spin ? spin->GetComponent<BonusSpin>() : nullptr) {
        engine::Ref<BonusSpinButton> self(this);
        // The callback may outlive this button, so it holds a Ref and checks it before the call.
        closed_ = popup->OnSpin.Subscribe([self] {
            if (self) self->OnSpin();
        });
    }
}

void BonusSpinButton::OnClick() {
    Log::Debug("BonusSpinButton OnClick");
    if (!spin || spin->activeSelf()) return; // already open: counted once
    spin->SetActive(true); // counted by the screen's registry while it is up
    PpcManager::Instance().pauseGame();
}

void BonusSpinButton::OnClose() {
    Log::Debug("BonusSpinButton OnClose");
    // A popup that left by itself has already continued the game, so an inactive one is passed
    // over to avoid a second continueGame.
    if (!spin || !spin->activeSelf()) return;
    spin->SetActive(false);
    PpcManager::Instance().continueGame();
}

void BonusSpinButton::OnSpin() {
    engine::PlayerPrefs::SetString(BonusSpin::KEY_SPIN_SELF, UIUtil::getCutTime());
    engine::PlayerPrefs::Save();
    CheckSpin();
}

void BonusSpinButton::CheckSpin() {
    std::string last = engine::PlayerPrefs::GetString(BonusSpin::KEY_SPIN_SELF, "");
    if (last.empty()) Log::Debug("BonusSpinButton CheckSpin" + UIUtil::getCutTime());
    // Runs with or without a stored date; the test above affects the log only.
    gameObject()->SetActive(true);
}

} // namespace Ppc::ui
