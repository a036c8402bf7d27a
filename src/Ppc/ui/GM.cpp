/*
 * Runs the debug panel's buttons, each passing its change to PpcManager. The toggle pictures
 * double as the panel's state: Awake and Start draw them from the manager's values, and a tap
 * reads the picture back, inverts it, redraws it and stores the result.
 */
#include "Ppc/ui/GM.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "engine/Log.h"

using engine::GameObject;

// The two pictures are switched as opposites, so one call leaves exactly one selected; a missing
// child is skipped and the other still set.
void GM::showToggle(GameObject* toggle, bool on) {
    if (!toggle) return;
    if (GameObject* def = toggle->FindOrReport("Image_def")) def->SetActive(!on);
    if (GameObject* selected = toggle->FindOrReport("Image_selected")) selected->SetActive(on);
}

// A missing toggle or picture reads as off, so a tap on it asks for on.
bool GM::toggleOn(GameObject* toggle) {
    GameObject* selected = toggle ? toggle->FindOrReport("Image_selected") : nullptr;
    return selected && selected->activeSelf();
}

void GM::Awake() {
    auto& ppc = PpcManager::Instance();
    showToggle(ImageJumpAD.get(), ppc.isJumpAD(false));
    showToggle(ImageUnlockAllLevel.get(), ppc.isUnlockAllLevel());
}

void GM::Start() { showToggle(ImageOpen.get(), PpcManager::Instance().mIsOpen); }

void GM::AddCoin() {
    PpcManager::Instance().CreditPayout(false, 100000, PPCCoinFrom::GM);
}

void GM::AddPpc() {
    PpcManager::Instance().CreditPayout(true, 50, PPCCoinFrom::GM);
}

void GM::Open() {
    // The new value is the inverse of what is drawn, not of what is stored, so the picture must
    // match the store before the first tap.
    bool value = !toggleOn(ImageOpen.get());
    showToggle(ImageOpen.get(), value);
    auto& ppc = PpcManager::Instance();
    ppc.saveGMIsOpenPpC(value);
    ppc.refreshIsOpen(value);
}

void GM::JumpAD() {
    bool value = !toggleOn(ImageJumpAD.get());
    showToggle(ImageJumpAD.get(), value);
    PpcManager::Instance().setJumpAD(value);
}

void GM::unlockAllLevel() {
    bool value = !toggleOn(ImageUnlockAllLevel.get());
    showToggle(ImageUnlockAllLevel.get(), value);
    PpcManager::Instance().setUnlockAllLevel(value);
}

void GM::add100VideoTimes() {
    auto& ppc = PpcManager::Instance();
    // Adds to the present count: 20 becomes 120.
    ppc.saveVideoTimes(ppc.getVideoTimes() + 100);
}

void GM::showGM() {
    engine::Log::Debug("GM showGM");
    gameObject()->SetActive(true);
}

void GM::closeGM() {
    gameObject()->SetActive(false);
    if (MainControll* main = MainControll::MainControl()) main->closeGM();
}
