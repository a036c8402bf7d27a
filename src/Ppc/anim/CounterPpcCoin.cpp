#include "Ppc/anim/CounterPpcCoin.h"

#include "Ppc/PpcManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <cmath>

using namespace engine;

namespace {
constexpr float kRollLength = 0.3f;

// Shows or hides the cash counter's box with the cash switch.
class CounterIsOpenListener : public IIsOpenListener {
public:
    explicit CounterIsOpenListener(CounterPpcCoin* counter) : counter_(counter) {}
    void refreshIsOpen(bool isOpen) override {
        if (CounterPpcCoin* c = counter_.get())
            if (GameObject* box = c->gameObject()->parent()) box->SetActive(isOpen);
    }

private:
    Ref<CounterPpcCoin> counter_;
};
} // namespace

bool CounterPpcCoin::isCashCounter() const { return gameObject()->name == kPpcName; }

void CounterPpcCoin::Awake() {
    if (!txt) txt = gameObject()->GetComponent<Text>();
}

void CounterPpcCoin::Start() {
    if (!isCashCounter()) return;
    auto& ppc = PpcManager::Instance();
    mIsOpenListener = std::make_unique<CounterIsOpenListener>(this);
    ppc.registIsOpenListener(mIsOpenListener.get());
    if (GameObject* box = gameObject()->parent()) box->SetActive(ppc.mIsOpen && ppc.checkNetAvailable());
}

void CounterPpcCoin::OnDestroy() {
    if (mIsOpenListener) PpcManager::Instance().removeIsOpenListener(mIsOpenListener.get());
    mIsOpenListener.reset();
}

void CounterPpcCoin::OnEnable() { showBalance(); }

void CounterPpcCoin::showBalance() {
    auto& ppc = PpcManager::Instance();
    if (isCashCounter()) setTextPpc(ppc.getPPC());
    else if (gameObject()->name == kCoinName && txt) txt->text = std::to_string(ppc.GetTotalGems());
}

void CounterPpcCoin::setTextPpc(float ppc) {
    if (txt) txt->text = "$" + Format::Shortest(Format::RoundToCents(ppc));
}

void CounterPpcCoin::updatePpcCoins(bool cash, float ppcCoin, PPCCoinFrom from) {
    if (!gameObject()->activeInHierarchy()) return; // switched off with the cash layer: nothing is credited
    auto& ppc = PpcManager::Instance();
    isPpc = cash;
    increment = ppcCoin;
    if (isCashCounter() && cash) befValue = ppc.getPPC();
    else if (gameObject()->name == kCoinName) befValue = float(ppc.GetTotalGems());
    CoinAdd();
    if (cash) ppc.savePPC(ppcCoin, from);
    else ppc.AddGems(int(std::trunc(ppcCoin)), from);
}

void CounterPpcCoin::CoinAdd() { StartSequence(roll(befValue, befValue + increment, isPpc)); }

void CounterPpcCoin::UpdateCoins() { CoinAdd(); }

Sequence CounterPpcCoin::roll(float from, float to, bool cash) {
    for (float elapsed = 0; elapsed < kRollLength;) {
        float shown = Lerp(from, to, elapsed / kRollLength);
        if (txt) txt->text = cash ? "$" + Format::TwoDecimals(shown) : std::to_string(int(std::floor(shown)));
        elapsed += float(change_speed) * Time::deltaTime;
        co_await EndOfFrame();
    }
    befValue = to;
    if (cash) setTextPpc(to);
    else if (txt) txt->text = std::to_string(int(std::trunc(to)));
}
