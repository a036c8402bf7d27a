/*
 * Moves an opacity by speed * dt per call and reverses it at the two limits.
 */
#include "Ppc/anim/AlphaPingPong.h"

#include <algorithm>

void StepAlphaPingPong(float& alpha, bool& rising, float speed, float minAlpha, float maxAlpha, float dt) {
    if (rising && alpha < maxAlpha) {
        alpha += speed * dt;
    } else {
        rising = false;
        alpha -= speed * dt;
        // Tested before the clamp, so with a minAlpha of 0 the value can still drop below it and
        // turn.
        if (alpha < minAlpha) rising = true;
    }
    alpha = std::clamp(alpha, 0.0f, 1.0f);
}
