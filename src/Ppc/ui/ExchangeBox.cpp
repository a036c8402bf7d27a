/*
 * Shows one of several box looks, swings it, and pays random coins when tapped. A tap stops the
 * swing, selects the stored look, stores the following one and opens the coin popup with a
 * listener. When that popup reports a collection or a close, the listener starts the swing again.
 */
#include "Ppc/ui/ExchangeBox.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/ui/TreasureBox.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

namespace Ppc::ui {

void ExchangeBox::OnEnable() {
    int t = PpcManager::Instance().getCheckExchangeBoxCountDownTime();
    // A stored time of zero or less falls back to 150.
    countdownTime = countTime = t > 0 ? t : kDefaultCountdown;
    isRunAnim = true;
    curIndex = getExchangeIndex();
    takeLook();
    hideOther();
}

void ExchangeBox::Start() {
    engine::Log::Debug("ExchangeBox len:" + std::to_string(box.size()) + ", curIndex:" + std::to_string(curIndex));
    takeLook();
    hideOther();
}

void ExchangeBox::takeLook() {
    // The old look must be straightened before the new one is read. Both can be the same
    // transform, and a tilt caught in mid-swing would otherwise become its resting angle.
    if (trans) trans->localRotation = baseRotation; // the look left behind stands straight
    trans = nullptr;
    if (curIndex < int(box.size()) && box[size_t(curIndex)]) {
        trans = &box[size_t(curIndex)]->transform();
        baseRotation = trans->localRotation;
    }
}

void ExchangeBox::Update() {
    if (!isRunAnim || !trans) return;
    // The swing is added to the resting angle rather than to the current one, so it does not build
    // up from frame to frame.
    trans->localRotation = baseRotation + SwingAngle(engine::Time::time, period, maxAngle, radius);
}

void ExchangeBox::doClick() {
    PopParent::doClick();
    // Done before the popup opens, so that the box rests behind it until the listener sets
    // isRunAnim again.
    reCountDownTime();
    int coins = PpcManager::Instance().getCornsForRandomExchangeBox();
    auto listener = std::make_shared<CollectionListener>();
    listener->mInstance = this;
    if (MainControll* main = MainControll::MainControl()) main->showCoins(PPCCoinFrom::ExchangbeBox, coins, listener);
}

void ExchangeBox::reCountDownTime() {
    isRunAnim = false;
    countTime = countdownTime;
    curIndex = getExchangeIndex();
    takeLook();
    hideOther();
    if (trans) trans->localRotation = baseRotation + 1;
    saveExchangeIndex();
}

void ExchangeBox::resetTime() { countTime = countdownTime; }

int ExchangeBox::getExchangeIndex() const {
    // A stored index beyond the looks (fewer looks than before) starts again from the first.
    int stored = engine::PlayerPrefs::GetInt(KEY_EXCHANGE_INDEX, 0);
    return stored >= 0 && stored < int(box.size()) ? stored : 0;
}

// Stores the look for the next tap or enabling, wrapping at the end: with three looks, index 2 is
// followed by 0.
void ExchangeBox::saveExchangeIndex() {
    int next = curIndex + 1;
    if (next >= int(box.size())) next = 0;
    engine::PlayerPrefs::SetInt(KEY_EXCHANGE_INDEX, next);
    engine::PlayerPrefs::Save();
}

void ExchangeBox::hideOther() {
    for (size_t i = 0; i < box.size(); ++i)
        if (box[i]) box[i]->gameObject()->SetActive(int(i) == curIndex);
}

void ExchangeBox::CollectionListener::collectFinish(int /*multi*/) {
    if (mInstance) mInstance->isRunAnim = true;
}

void ExchangeBox::CollectionListener::close() {
    if (mInstance) mInstance->isRunAnim = true;
}

} // namespace Ppc::ui
