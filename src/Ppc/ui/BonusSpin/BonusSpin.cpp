#include "Ppc/ui/BonusSpin/BonusSpin.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "Ppc/system/ServerTime.h"
#include "Ppc/util/UIUtil.h"
#include "services/MainAudio.h"
#include "engine/Button.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using engine::Log;
using engine::PlayerPrefs;

namespace Ppc::ui {
namespace {
constexpr double kDay = 24.0;
constexpr float kPi = 3.14159265358979f;

std::string boolText(bool v) { return v ? "True" : "False"; }

// Cell positions are kept on a fine grid so that two cells placed symmetrically compare equal.
float snap(float v) { return std::round(v * 64) / 64; }

// Without the cash layer a dollar cell shows and pays the prize of a coin cell: the one chosen
// here, so that no two neighbouring cells read the same.
int coinCellFor(int index) {
    switch (index) {
    case 2:
    case 5: return 7;
    case 3:
    case 6: return 1;
    case 8: return 4;
    default: return index;
    }
}
} // namespace

// A missing object, or one without a Button component, is passed over, so callers need no checks
// of their own.
void BonusSpin::setInteractable(const engine::Ref<engine::GameObject>& button, bool on) {
    if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) b->interactable = on;
}

void BonusSpin::OnEnable() {
    Log::Debug("BonusSpinSelf OnEnable");
    setInteractable(btnOk, true);
    if (btnOk) btnOk->SetActive(true);
    spin = stopspin = false;
    closing_ = false;
    setInteractable(closeButton, true);

    if (!spinPrice.empty()) {
        int i = std::clamp(PlayerPrefs::GetInt(KEY_SPINNED_SELF, 0), 0, int(spinPrice.size()) - 1);
        Log::Debug("BonusSpinSelf OnEnable i:" + std::to_string(i));
        Log::Debug("BonusSpinSelf OnEnable spinPrice[i]:" + std::to_string(spinPrice[size_t(i)]));
    }

    // The day's spin count is judged against the server's clock, asked afresh at each opening.
    if (ServerTime* server = ServerTime::THIS) {
        engine::Ref<BonusSpin> self(this);
        serverTimeReply_ = ServerTime::OnDateReceived.Subscribe([self] {
            if (!self) return;
            self->serverTimeReply_.reset();
            self->checkLatestSpinDate();
        });
        server->GetServerTime();
    } else {
        checkLatestSpinDate();
    }

    auto& ppc = PpcManager::Instance();
    // What the cells show is what they pay: dollars only while the cash popup can open.
    coinsOnly_ = !ppc.cashLayerOn();
    for (size_t i = 0; i < boosts.size(); ++i) {
        RewardWheel* cell = boosts[i].get();
        if (!cell) continue;
        ::BonusSpin r = ppc.GetBonusSpin(int(i) + 1);
        Log::Debug("index:" + std::to_string(cell->index) + ", bvalue:" + engine::Format::Shortest(r.bvalue) +
                   ", style:" + ToString(r.style));
        cell->coinPpc = r.bvalue;
        if (coinsOnly_ && !cell->paysCoins()) cell->coinPpc = ppc.GetBonusSpin(coinCellFor(cell->index)).bvalue;
        if (engine::Text* label = cell->label())
            label->text = paysCoins(*cell) ? engine::Format::Shortest(cell->coinPpc)
                                           : std::string("$").append(engine::Format::Shortest(cell->coinPpc));
    }
    placeCells();
}

void BonusSpin::checkLatestSpinDate() {
    std::string last = PlayerPrefs::GetString(KEY_SPIN_SELF, "");
    Log::Debug("BonusSpin latestSpinDate:" + last);
    // Without a stored date there is no gap to measure, so the day's count is left alone and only
    // the date is written.
    if (last.empty()) {
        Log::Debug("BonusSpin latestSpinDate is Empty");
        SetDate();
        return;
    }
    try {
        engine::DateTime latest = UIUtil::ParseDate(last);
        Log::Debug("BonusSpin latestDate:" + latest.ToString());
        // The throw skips both the clearing and SetDate, so without a server time the count and
        // the stored date stay as they were.
        if (!ServerTime::THIS) throw std::runtime_error("no server time");
        // Milliseconds to hours: a gap of 86,400,000 ms gives 24.0, which is not below kDay and
        // clears the count, while 23.5 hours keeps it. A change of calendar date alone renews
        // nothing.
        double hours = double(ServerTime::THIS->serverTime.Milliseconds() - latest.Milliseconds()) / 3600000.0;
        auto& ppc = PpcManager::Instance();
        if (hours < kDay) {
            Log::Debug("BonusSpin times:" + std::to_string(ppc.GetBonusSpinDayTimes()) +
                       ", maxTimes:" + std::to_string(ppc.GetBonusSpinMaxTimes()));
        } else {
            ppc.ClearBonusSpinDayTimes();
        }
        SetDate();
    } catch (const std::exception& e) {
        Log::Error(std::string("BonusSpin err:") + e.what());
    }
}

void BonusSpin::SetDate() {
    PlayerPrefs::SetString(KEY_SPIN_SELF, UIUtil::getCutTime());
    PlayerPrefs::Save();
}

void BonusSpin::BuyStartSpin() {
    Log::Debug("BonusSpinSelf BuyStartSpin ");
    setInteractable(btnOk, false);
    setInteractable(btnOk, true);
    StartSpin();
}

void BonusSpin::StartSpin() {
    Log::Debug("BonusSpinSelf  StartSpin:" + boolText(spin) + ", stopspin:" + boolText(stopspin));
    // The flags cover the drive and the coast, so a second tap cannot start another spin on a
    // moving wheel, and none starts once the popup is leaving.
    if (spin || stopspin || closing_) return;
    StartSequence(Spinning());
    StartSequence(PlaySoundBonusSpin());
}

engine::Sequence BonusSpin::Spinning() {
    Log::Debug("BonusSpinSelf Spinning---------------------");
    // Stays off until CheckSpin turns it on again, so the close button cannot end the popup before
    // the result is due.
    setInteractable(closeButton, false);
    // Counted as the spin starts, not when it pays; OnEnable reads this count to pick the
    // spinPrice entry.
    PlayerPrefs::SetInt(KEY_SPINNED_SELF, PlayerPrefs::GetInt(KEY_SPINNED_SELF, 0) + 1);
    spin = true;
    // While rb is empty FixedUpdate does nothing. Without a body the two waits below pass at once,
    // so the sequence still runs through to CheckSpin.
    rb = wheel ? wheel->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (rb) rb->angularVelocity = velocity;
    Log::Debug("BonusSpinSelf Spinning velocity" + engine::Format::Shortest(velocity));
    co_await engine::Seconds(stoptime + engine::Random::Range(0.0f, 2.0f));
    spin = false;
    stopspin = true;
    Log::Debug("BonusSpinSelf Spinning spin:" + boolText(spin));
    engine::Rigidbody2D* body = rb.get();
    co_await engine::Until([body] { return !body || body->angularVelocity != 0; });
    co_await engine::Until([body] { return !body || body->angularVelocity != 0; });
    co_await engine::Seconds(3);
    StartSequence(CheckSpin());
    stopspin = false;
}

void BonusSpin::FixedUpdate() {
    if (wheel) wheel->transform.localRotation = bodyAngle(); // the body steps from its own angle
    drawnOffset_ = 0;
    if (!rb) return;
    if (spin) rb->angularVelocity = velocity;
    else if (stopspin && rb->angularVelocity < 0) rb->angularVelocity += engine::Time::fixedDeltaTime;
}

void BonusSpin::LateUpdate() {
    if (!wheel) return;
    // A positive body rotation turns the wheel anticlockwise on screen. Kept within a turn so
    // that many spins lose no precision.
    const float body = std::remainder(bodyAngle(), 360.0f);
    // At full speed a physics step turns the wheel 60 degrees, and one frame in six has no step:
    // drawn at the body's angle it would jump and stall. Drawn where it stands now, every frame moves.
    drawnOffset_ = rb ? rb->angularVelocity * engine::Time::fixedStepFraction * engine::Time::fixedDeltaTime : 0;
    drawnAt_ = body + drawnOffset_;
    wheel->transform.localRotation = drawnAt_;
    placeCellsAt(drawnAt_);
}

float BonusSpin::bodyAngle() const {
    const float r = wheel ? wheel->transform.localRotation : 0;
    return r == drawnAt_ ? r - drawnOffset_ : r;
}

void BonusSpin::placeCells() {
    if (wheel) placeCellsAt(std::remainder(bodyAngle(), 360.0f));
}

void BonusSpin::placeCellsAt(float turned) {
    auto* frame = wheel ? wheel->GetComponent<engine::RectTransform>() : nullptr;
    if (!frame) return;
    engine::Vec2 centre{frame->sizeDelta.x / 2, frame->sizeDelta.y / 2};
    for (auto& ref : boosts) {
        RewardWheel* cell = ref.get();
        if (!cell) continue;
        auto* rt = cell->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        float a = std::remainder(cell->angle - turned, 360.0f) * kPi / 180;
        rt->anchoredPosition = {snap(centre.x + cellRadius * std::sin(a)), snap(centre.y - cellRadius * std::cos(a))};
        // The label turns with its wedge, reading outwards from the hub.
        if (engine::Text* label = cell->label()) label->gameObject()->transform.localRotation = turned - cell->angle;
    }
}

bool BonusSpin::paysCoins(const RewardWheel& cell) const { return coinsOnly_ || cell.paysCoins(); }

RewardWheel* BonusSpin::winner() {
    // The wheel may have turned since the last LateUpdate, so the cells are placed afresh before
    // their heights are compared. The snapping in there lets cells at 22.5 degrees either side of
    // the top tie exactly, instead of rounding noise choosing between them.
    placeCells();
    RewardWheel* best = nullptr;
    engine::Vec2 bestAt;
    for (auto& ref : boosts) {
        RewardWheel* cell = ref.get();
        if (!cell) continue;
        engine::Vec2 at = engine::RectTransform::Of(cell->gameObject())->rect().Center();
        // Highest on screen is the smallest y of the design space (y grows downwards).
        if (!best || at.y < bestAt.y || (at.y == bestAt.y && at.x > bestAt.x)) {
            best = cell;
            bestAt = at;
        }
    }
    return best;
}

engine::Sequence BonusSpin::CheckSpin() {
    co_await engine::Seconds(0.5);
    setInteractable(closeButton, true);
    RewardWheel* boost = winner();
    if (!boost) co_return;
    Log::Debug("BonusSpinSelf Spinning------------------CheckSpin boost:" + boost->gameObject()->name);
    Log::Debug(">>>>>>>>>>>>>>>>>>>> BonusSpinSelf  boost.type:" + std::to_string(int(boost->type)) +
               ", count:" + std::to_string(boost->count) + ", index:" + std::to_string(boost->index));
    PpcManager::Instance().saveBonusSpin(boost->index);
    MainControll* main = MainControll::MainControl();
    if (!main) co_return;
    if (paysCoins(*boost)) main->showCoins(PPCCoinFrom::BonusSpin, int(boost->coinPpc), nullptr);
    else main->showPpc(PPCCoinFrom::BonusSpin, boost->coinPpc, nullptr);
}

// Restarts the sound ten times on its own clock, not the wheel's: six waits of 0.4 s and three of
// 0.6 s put the last start 4.2 s after the first. The player is looked up at each tick, so a
// missing one costs only that tick.
engine::Sequence BonusSpin::PlaySoundBonusSpin() {
    for (int tick = 0; tick < 10; ++tick) {
        if (MainAudio* audio = MainAudio::Main()) {
            audio->StopSoundBonusSpin();
            audio->PlaySoundBonusSpin();
        }
        if (tick < 9) co_await engine::Seconds(tick < 6 ? 0.4 : 0.6);
    }
}

void BonusSpin::close() {
    // A second tap while closing would count the popup closed twice.
    if (closing_) return;
    closing_ = true;
    setInteractable(closeButton, false);
    StartSequence(closeSpin());
}

engine::Sequence BonusSpin::closeSpin() {
    co_await engine::Seconds(0.2);
    // Raised while the popup is still active. Leaving through showVideo does not raise it, so
    // listeners hear of closes by the close button only.
    OnSpin.Invoke();
    leave();
}

// Answers the pauseGame made when BonusSpinButton opened the popup. It must run once for each
// opening, which callers ensure by raising closing_ first.
void BonusSpin::leave() {
    PpcManager::Instance().continueGame();
    gameObject()->SetActive(false);
}

void BonusSpin::showVideo() {
    // Leaving through the controller keeps its popup count right; hiding the popup alone would
    // leave the count, and the dimmer, up for good.
    if (closing_ || spin || stopspin) return;
    auto& ppc = PpcManager::Instance();
    if (ppc.isJumpAD(true)) {
        closing_ = true;
        leave();
        return;
    }
    bool has = ppc.HasVideo();
    engine::Log::Debug(std::string("BonusSpin showVideo hasVideo:") + (has ? "True" : "False"));
    // Nothing has been changed by this point, so without a video the popup stays open and usable.
    if (!has) return;
    closing_ = true;
    leave();
    ppc.ClearBonusSpinDayTimes();
    ppc.ShowVideo(nullptr);
}

void BonusSpin::openVideoContinueBtn() {
    if (PpcManager::Instance().checkWhiteBag()) return;
    setInteractable(btnOk, false);
    // Stays hidden until the next OnEnable shows it again.
    if (btnOk) btnOk->SetActive(false);
}

} // namespace Ppc::ui
