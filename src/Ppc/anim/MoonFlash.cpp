/*
 * Swings a canvas group's alpha frame by frame while isRunAnim is set.
 */
#include "Ppc/anim/MoonFlash.h"

#include "Ppc/anim/AlphaPingPong.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

void MoonFlash::Awake() {
    if (!moonCanvasGroup) moonCanvasGroup = gameObject()->GetComponent<CanvasGroup>();
}

void MoonFlash::Update() {
    if (!isRunAnim || !moonCanvasGroup) return;
    StepAlphaPingPong(moonCanvasGroup->alpha, isOn, flashSpeed, minAlpha, maxAlpha, Time::deltaTime);
}

void MoonFlash::controllMoonHalo(bool on) {
    isRunAnim = on;
    gameObject()->SetActive(on);
    // Leaves the alpha at 0, so the next switch-on doesn't start from where the halo stopped.
    if (!on && moonCanvasGroup) moonCanvasGroup->alpha = 0;
}
