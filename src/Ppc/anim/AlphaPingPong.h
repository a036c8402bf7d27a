#pragma once

// One frame of a glow that fades up to `maxAlpha` and down below `minAlpha` and up again.
// `rising` is the direction it is going; the result stays a valid opacity.
void StepAlphaPingPong(float& alpha, bool& rising, float speed, float minAlpha, float maxAlpha, float dt);
