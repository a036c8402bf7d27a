#pragma once
#include "Ppc/ui/PopParent.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Ppc::ui {

// Always swinging; a tap pays the treasure cash of the current stage, or, once that stage's
// box has been collected, opens the cash catalogue.
class TreasureBox : public PopParent {
public:
    engine::Ref<engine::Image> box;
    engine::Ref<engine::GameObject> moonHaloObject;
    float radius = 0.15f;
    float maxAngle = 60; // degrees
    float period = 2;    // seconds
    engine::Transform* trans = nullptr;
    float baseRotation = 0;
    engine::Vec3 baseScale{1, 1, 1};
    engine::Vec3 scaleJigAmount{0.1f, -0.1f, 0.1f};
    bool isDesdroy = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override { isDesdroy = true; }
    void doClick() override;
    void controllMoonHalo(bool /*animStatus*/) {}
};

// The swing shared by the treasure and the exchange box: degrees about z at `seconds`.
float SwingAngle(double seconds, float period, float maxAngle, float radius);

} // namespace Ppc::ui
