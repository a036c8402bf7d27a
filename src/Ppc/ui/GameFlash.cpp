/*
 * Runs a timed button as two alternating phases, shown and hidden, both measured from one start
 * time kept in PlayerPrefs. Update calls CountDownTime each frame, which switches phase, restarts
 * the stored time and sets the opacity target, and then eases the canvas group towards that
 * target. A tap hides the button early and asks the main screen for the payout. The cash-layer
 * switch shows or hides the whole object, while the phases touch its children alone.
 */
#include "Ppc/ui/GameFlash.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

#include <cmath>
#include <cstdio>

using engine::Log;
using engine::PlayerPrefs;

namespace Ppc::ui {
namespace {
std::string digits(int64_t v, int width) {
    char buf[32];
    // The width is a minimum: 60 at width 3 gives 060, and a longer number is kept whole.
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return buf;
}
} // namespace

void GameFlash::Start() {
    auto& ppc = PpcManager::Instance();
    switch_ = ppc.subscribeIsOpen(this);
    refreshIsOpen(ppc.cashLayerOn());
}

void GameFlash::refreshIsOpen(bool isOpen) {
    try {
        if (!isDesdroy) gameObject()->SetActive(isOpen);
    } catch (const std::exception& e) {
        Log::Error(std::string("GameFlash refreshIsOpen err:") + e.what());
    }
}

void GameFlash::OnEnable() {
    Log::Debug("GameFlash OnEnable");
    isShow = true;
    canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    // Each enable starts a full shown period, whatever start time was stored before.
    resetTime();
}

void GameFlash::OnDestroy() {
    isShow = false;
    isDesdroy = true;
    // Dropped here and not on disable: refreshIsOpen hides this very object and must still be
    // heard to show it again.
    switch_.reset();
}

void GameFlash::resetTime() {
    PlayerPrefs::SetString(Key_Stretch_CountDownTime, engine::Clock::Now().ToString());
    PlayerPrefs::Save();
}

void GameFlash::Update() {
    if (isDesdroy) return;
    CountDownTime();
    if (!isShow || !canvasGroup || canvasGroup->alpha == UI_Alpha_in) return;
    // Covers a share of the remaining distance: at speed 2 and a 0.02 s frame it is 4%, so 1
    // heading for 0.25 becomes 0.97. The cap at 1 keeps a long frame from overshooting.
    float a = canvasGroup->alpha + (UI_Alpha_in - canvasGroup->alpha) * std::min(1.0f, alphaSpeed * engine::Time::deltaTime);
    // Snaps to the target when close, as easing alone might not reach the exact value the early
    // return above compares with.
    canvasGroup->alpha = std::fabs(a - UI_Alpha_in) < 0.01f ? UI_Alpha_in : a;
}

void GameFlash::CountDownTime() {
    // Read every frame, changed every half minute: parsed again only when it changes.
    const std::string stored = PlayerPrefs::GetString(Key_Stretch_CountDownTime, "");
    // An absent key reads as "", which equals the initial parsedText_ and leaves parsed_ empty, so
    // it takes the error path below.
    if (stored != parsedText_) {
        parsed_ = engine::DateTime::Parse(stored);
        parsedText_ = stored;
    }
    const std::optional<engine::DateTime> began = parsed_;
    engine::DateTime now = engine::Clock::Now();
    if (!began) {
        Log::Error("GameFlash CountDownTime err: \"" + Key_Stretch_CountDownTime + "\" is not a date");
        resetTime();
        return;
    }
    int64_t elapsed = now.Milliseconds() - began->Milliseconds();
    // A clock moved back before the period began would hold the button in its period for as
    // long as the clock was moved: the period starts again instead.
    if (elapsed < 0) {
        resetTime();
        elapsed = 0;
    }
    const int64_t shownMs = int64_t(countdownTime) * 1000;
    if (isShow && elapsed < shownMs) {
        int64_t left = shownMs - elapsed;
        // Seconds and hundredths: the milliseconds in three digits, the last one dropped, so that
        // 9060 ms reads 09:06 (two digits would read 09:6).
        std::string text = digits(left / 1000, 2) + ":" + digits(left % 1000, 3);
        text.pop_back();
        if (secTxt) secTxt->text = text;
        // The target flips with the parity of the whole seconds left: 5.x s is dim, 4.x s is full,
        // and the last second is full again.
        if (left <= 5999) UI_Alpha_in = (left / 1000) % 2 == 1 ? UI_Alpha_out : 1;
        showChildren(true);
    } else if (isShow) {
        // The hidden phase is measured from this moment, so the start is stored anew.
        resetTime();
        isShow = false;
        showChildren(false);
    } else {
        if (elapsed > int64_t(gapTime) * 1000) {
            isShow = true;
            resetTime();
        }
        showChildren(isShow);
    }
}

void GameFlash::doClick() {
    Log::Debug("GameFlash doClick");
    if (!isShow) return;
    // Hiding first makes a second tap stop at the check above. The stored start stays as it was,
    // so the gap counts from when the button appeared: with the default times, a tap at 4 s brings
    // it back just after 20 s.
    hideShowAll(false);
    if (MainControll* main = MainControll::MainControl()) main->showPpc(PPCCoinFrom::GameFlash, 0, nullptr);
}

void GameFlash::hideShowAll(bool active) {
    isShow = active;
    showChildren(active);
}

void GameFlash::showChildren(bool active) {
    // Hides the children and not the object, so that Update keeps running through the gap. This is
    // called every frame, hence the test for an actual change.
    for (auto& child : gameObject()->children())
        if (child->activeSelf() != active) child->SetActive(active);
}

} // namespace Ppc::ui
