/*
 * Counts down in whole seconds, then shows an open, wobbling chest until it is tapped. The tick
 * sequence lowers countTime and calls runAnim once it has run out; isRunAnim then holds the count
 * and lets Update move the image. A tap goes through doClick, which restarts the count and calls
 * showPpc.
 */
#include "Ppc/ui/ChestBox.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "engine/Time.h"

#include <cmath>

namespace Ppc::ui {

void ChestBox::Awake() {
    if (!box) return;
    // The rest pose, taken before any wobble: Update swings around it and controlBoxOpenClose puts
    // it back.
    basePosition = box->transform().localPosition;
    baseRotation = box->transform().localRotation;
    baseScale = box->transform().localScale;
}

void ChestBox::OnEnable() {
    int t = PpcManager::Instance().getCheckBoxCountDownTime();
    // A gap that is not positive would leave a countdown that never reaches its opening.
    countdownTime = countTime = t > 0 ? t : kDefaultCountdown;
    isRunAnim = false;
    controlBoxOpenClose(false);
    controlShowHideTime(true);
    StartSequence(tick());
}

void ChestBox::OnDestroy() { isDesdroy = true; }

engine::Sequence ChestBox::tick() {
    while (!isDesdroy) {
        if (!isRunAnim) {
            // Tested before the step down, so 0 is shown for a full second. From 2, the first tick
            // shows 1, the second 0, and the third opens the chest and leaves countTime at -1.
            if (countTime <= 0) runAnim();
            countTime -= 1;
        }
        showTime();
        co_await engine::Seconds(1);
    }
}

void ChestBox::Update() {
    if (!isRunAnim) return;
    float dt = engine::Time::deltaTime;
    positionTime += dt * positionFrequency;
    rotationTime += dt * rotationFrequency;
    scaleTime += dt * scaleFrequency;
    engine::Image* target = mIsOpen ? box.get() : boxClose.get();
    if (!target) return;
    engine::Transform& t = target->transform();
    // Each offset is worked out from the base pose, not from the last frame, so the wobble cannot
    // drift.
    if (jigPosition) t.localPosition = basePosition + positionJigAmount * (std::sin(positionTime) * power);
    if (jigRotation) t.localRotation = baseRotation + rotationJigAmount.z * std::sin(rotationTime) * power;
    if (jigScale) t.localScale = baseScale + scaleJigAmount * (std::sin(scaleTime) * power);
}

void ChestBox::doClick() {
    if (!mIsOpen) return;
    // Closes the chest before the reward is shown, so a second tap finds mIsOpen down and does
    // nothing.
    reCountDownTime();
    if (MainControll* main = MainControll::MainControl()) main->showPpc(PPCCoinFrom::ChestBox, 0, nullptr);
}

void ChestBox::reCountDownTime() {
    countTime = countdownTime;
    isRunAnim = false;
    controlShowHideTime(true);
    controlBoxOpenClose(false);
    showTime();
}

void ChestBox::resetTime() {
    countTime = countdownTime;
    controlShowHideTime(true);
}

void ChestBox::runAnim() {
    isRunAnim = true;
    controlShowHideTime(false);
    controlBoxOpenClose(true);
}

void ChestBox::controlBoxOpenClose(bool isOpen) {
    if (box) box->gameObject()->SetActive(isOpen);
    if (boxClose) boxClose->gameObject()->SetActive(!isOpen);
    mIsOpen = isOpen;
    if (!isOpen && box) { // the wobble leaves no pose behind
        box->transform().localPosition = basePosition;
        box->transform().localRotation = baseRotation;
        box->transform().localScale = baseScale;
    }
}

void ChestBox::controlShowHideTime(bool show) {
    if (minutorTxt) minutorTxt->gameObject()->SetActive(show);
    if (secTxt) secTxt->gameObject()->SetActive(show);
}

void ChestBox::showTime() {
    // An opened chest leaves countTime at -1, which is shown as 0. A count of 65 gives "1:" and
    // "05".
    int left = countTime < 0 ? 0 : countTime;
    if (minutorTxt) minutorTxt->text = std::to_string(left / 60) + ":";
    int sec = left % 60;
    if (secTxt) secTxt->text = std::string(sec < 10 ? "0" : "").append(std::to_string(sec));
}

} // namespace Ppc::ui
