#include "Ppc/anim/UIMove.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

using namespace engine;

void UIMove::Awake() {
    Vec2 p = RectTransform::Of(gameObject())->anchoredPosition;
    x = p.x;
    y = p.y;
}

void UIMove::rest() {
    RectTransform::Of(gameObject())->anchoredPosition = {x, y};
    coppySpeed = speed;
}

void UIMove::OnEnable() { rest(); }

void UIMove::Update() {
    auto* rt = RectTransform::Of(gameObject());
    float dt = Time::deltaTime;
    coppySpeed -= dt * (G + (rt->anchoredPosition.y - y) * F);
    rt->anchoredPosition.y += coppySpeed * dt;
}

// Time stands still while paused; starting the bob over avoids a jump when it comes back.
void UIMove::OnApplicationPause(bool paused) {
    if (paused) rest();
}
