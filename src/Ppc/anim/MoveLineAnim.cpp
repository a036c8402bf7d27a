#include "Ppc/anim/MoveLineAnim.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

#include <cmath>

using namespace engine;

Vec2 MoveLineAnim::position() const {
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) return rt->anchoredPosition;
    return transform().position().xy();
}

void MoveLineAnim::setPosition(Vec2 p) {
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
        rt->anchoredPosition = p;
        return;
    }
    Vec3 world = transform().position();
    transform().SetPosition({p.x, p.y, world.z});
}

void MoveLineAnim::Start() {
    Vec2 p = position();
    start_x = p.x;
    start_y = p.y;
}

void MoveLineAnim::Update() {
    Vec2 p = position();
    float step = dir * speed * Time::deltaTime;
    if (horizontal) p.x += step;
    else p.y += step;
    // Only the far end sends it back: a nearness test at the start would also catch the first
    // small steps of a slow line (or a fast frame rate) and hold it at the start for ever.
    float travelled = horizontal ? std::fabs(p.x - start_x) : std::fabs(p.y - start_y);
    if (travelled >= dis) {
        if (horizontal) p.x = start_x;
        else p.y = start_y;
    }
    setPosition(p);
}
