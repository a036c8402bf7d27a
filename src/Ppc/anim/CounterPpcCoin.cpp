#include "Ppc/anim/CounterPpcCoin.h"

#include "Ppc/PpcManager.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"

#include <cmath>

using namespace engine;

namespace {
constexpr float kRollLength = 0.3f;
constexpr float kPulseGrowth = 0.15f, kPulseSeconds = 0.3f;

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
    // The callback holds a Ref and tests it, so a change reported after the counter is gone does
    // nothing.
    Ref<CounterPpcCoin> self(this);
    balanceChanged_ = PpcManager::Instance().onBalanceChanged.Subscribe([self] {
        if (self) self->followBalance();
    });
}

void CounterPpcCoin::Start() {
    if (!isCashCounter()) return;
    auto& ppc = PpcManager::Instance();
    mIsOpenListener = std::make_unique<CounterIsOpenListener>(this);
    switch_ = ppc.subscribeIsOpen(mIsOpenListener.get());
    if (GameObject* box = gameObject()->parent()) box->SetActive(ppc.cashLayerOn());
}

void CounterPpcCoin::OnDestroy() {
    balanceChanged_.reset();
    // The subscription was given a raw pointer to the listener, so it is dropped before the
    // listener is freed.
    switch_.reset();
    mIsOpenListener.reset();
}

void CounterPpcCoin::OnEnable() { showBalance(); }

float CounterPpcCoin::storedBalance() const {
    auto& ppc = PpcManager::Instance();
    return isCashCounter() ? ppc.getPPC() : float(ppc.GetTotalGems());
}

// Stops a roll under way first; its next frame would otherwise overwrite the balance written here.
void CounterPpcCoin::showBalance() {
    if (rollSequence_) StopSequence(rollSequence_);
    rollSequence_ = 0;
    shown_ = storedBalance();
    if (isCashCounter()) setTextPpc(shown_);
    else if (gameObject()->name == kCoinName && txt) txt->text = std::to_string(int(shown_));
}

void CounterPpcCoin::followBalance() {
    if (!gameObject()->activeInHierarchy()) return; // shown afresh when it appears
    if (!isCashCounter() && gameObject()->name != kCoinName) return;
    if (rollSequence_) StopSequence(rollSequence_);
    // Starts from the number on screen: if a roll from 100 to 150 has reached 130 when the balance
    // becomes 170, the new one runs from 130 to 170.
    rollSequence_ = StartSequence(rollWhenLanded(shown_, storedBalance(), isCashCounter()));
}

engine::Sequence CounterPpcCoin::rollWhenLanded(float from, float to, bool cash) {
    // A popup's payout is credited as its flight takes off; the number moves when it lands.
    auto landed = [cash] {
        // Only a flight of the same currency holds the number back; with no flight, or one that is
        // not playing, the roll starts at once.
        UICurrencyCollect* flight = UICurrencyCollect::Instance;
        return !flight || !flight->isPlaying() || flight->isPpc != cash;
    };
    if (!landed()) co_await Until(landed);
    // A debit rolls down without a pulse.
    if (to > from) pulse();
    co_await roll(from, to, cash);
    rollSequence_ = 0;
}

void CounterPpcCoin::setTextPpc(float ppc) {
    if (txt) txt->text = std::string("$").append(Format::Shortest(Format::RoundToCents(ppc)));
}

void CounterPpcCoin::pulse() {
    GameObject* o = icon.get();
    if (!o) return;
    // The resting scale is taken only while no pulse runs. A second payout in mid-pulse would
    // otherwise take the enlarged size as rest, and the icon would grow with each one.
    if (!Tween::Running(o, "pulse")) pulseRest_ = o->transform.localScale;
    const Vec3 rest = pulseRest_;
    Ref<GameObject> pulsing(o);
    Tween::Run(pulsing, "pulse", {0, kPulseGrowth, kPulseSeconds, Ease::Bounce}, [pulsing, rest](float grow) {
        if (pulsing) pulsing->transform.localScale = rest * (1 + grow);
    });
}

Sequence CounterPpcCoin::roll(float from, float to, bool cash) {
    // Fast away, settling on the amount; still frames show the amount at once.
    for (float elapsed = 0; elapsed < kRollLength && Tween::MotionOn();) {
        float shown = Lerp(from, to, Eased(Ease::Out, elapsed / kRollLength));
        shown_ = shown;
        if (txt) txt->text = cash ? std::string("$").append(Format::TwoDecimals(shown)) : std::to_string(int(std::floor(shown)));
        elapsed += float(change_speed) * Time::deltaTime;
        co_await EndOfFrame();
    }
    shown_ = to;
    if (cash) setTextPpc(to);
    else if (txt) txt->text = std::to_string(int(std::trunc(to)));
}
