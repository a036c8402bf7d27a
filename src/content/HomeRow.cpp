#include "content/HomeRow.h"

#include "engine/RectTransform.h"

namespace content {

void HomeRow::LateUpdate() {
    std::vector<bool> shown;
    shown.reserve(buttons.size());
    for (auto& b : buttons) shown.push_back(b && b->activeSelf());
    if (shown == shown_) return;
    shown_ = shown;
    int count = 0;
    for (bool s : shown) count += s;
    float x = kCentre - float(count - 1) * kStep / 2;
    for (auto& b : buttons) {
        if (!b || !b->activeSelf()) continue;
        if (auto* rt = b->GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = x;
        x += kStep;
    }
}

} // namespace content
