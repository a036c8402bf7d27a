#include "Ppc/ui/BonusSpin/WheelPointer.h"

#include "services/MainAudio.h"
#include "engine/Physics2D.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace Ppc::ui {

int WheelPointer::edgeUnder() const {
    if (!wheel || wedges <= 0) return 0;
    // Wedges are centred on the cells, so their edges sit half a wedge either side of them.
    const float span = 360.f / float(wedges);
    const int n = int(std::floor((wheel->transform.localRotation + span / 2) / span));
    return ((n % wedges) + wedges) % wedges; // the same wedge after a whole turn
}

void WheelPointer::OnEnable() {
    edge_ = edgeUnder();
    left_ = 0;
    knocks_ = 0;
    transform().localRotation = 0;
}

void WheelPointer::LateUpdate() {
    const int edge = edgeUnder();
    if (edge != edge_) {
        edge_ = edge;
        ++knocks_;
        const auto* body = wheel ? wheel->GetComponent<engine::Rigidbody2D>() : nullptr;
        const float speed = body ? body->angularVelocity : 0;
        side_ = speed < 0 ? -1.f : 1.f; // dragged the way the rim moves
        left_ = settle;
        if (std::fabs(speed) < tickBelow)
            if (MainAudio* audio = MainAudio::Main()) audio->PlaySound(TypeAudio::SoundClick);
    }
    left_ = std::max(0.f, left_ - engine::Time::deltaTime);
    const float t = settle > 0 ? left_ / settle : 0;
    transform().localRotation = side_ * swing * t * t; // eases back to rest
}

} // namespace Ppc::ui
