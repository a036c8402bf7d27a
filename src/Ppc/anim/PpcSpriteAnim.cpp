#include "Ppc/anim/PpcSpriteAnim.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

using namespace engine;

void PpcSpriteAnim::Awake() {
    if (!image) image = gameObject()->GetComponent<Image>();
}

void PpcSpriteAnim::show(int frame) {
    frame_ = frame;
    if (image && frame_ < AnimationAmount()) image->sprite = animationSprites[size_t(frame_)];
}

void PpcSpriteAnim::OnEnable() {
    if (image && image->gameObject() != gameObject()) image->gameObject()->SetActive(true);
    elapsed_ = 0;
    show(0);
}

void PpcSpriteAnim::Update() {
    int count = AnimationAmount();
    if (count == 0) return;
    elapsed_ += Time::deltaTime;
    if (dalayTime <= 0) { // no delay: a picture a frame
        show((frame_ + 1) % count);
        return;
    }
    // Whole pictures due this frame; the remainder carries, so the pace holds at any frame rate.
    int steps = int(elapsed_ / dalayTime + 1e-4f); // a sum of frame times lands a hair short
    if (steps == 0) return;
    elapsed_ -= steps * dalayTime;
    show((frame_ + steps) % count);
}
