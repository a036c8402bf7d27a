#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Ppc::ui {

// A chest that opens after a countdown and wobbles until tapped; the tap pays cash by the
// ladder rule and starts the countdown again.
class ChestBox : public engine::Component {
public:
    int countdownTime = 120;
    engine::Ref<engine::Image> box;      // open, ready to collect
    engine::Ref<engine::Image> boxClose; // closed
    engine::Ref<engine::GameObject> moonHaloObject;
    engine::Ref<engine::Text> minutorTxt; // "m:"
    engine::Ref<engine::Text> secTxt;     // "ss"
    bool isRunAnim = false;
    int countTime = 0;
    bool mIsOpen = false;
    bool isDesdroy = false;

    float power = 0.1f;
    bool jigPosition = true, jigRotation = true, jigScale = true;
    engine::Vec3 positionJigAmount{0, 0, 0};
    engine::Vec3 rotationJigAmount{0, 0, 0}; // Euler angles; only z turns an interface image
    engine::Vec3 scaleJigAmount{0.1f, -0.1f, 0.1f};
    float positionFrequency = 10, rotationFrequency = 10, scaleFrequency = 10;
    float positionTime = 0, rotationTime = 0, scaleTime = 0;
    engine::Vec3 basePosition;
    float baseRotation = 0;
    engine::Vec3 baseScale{1, 1, 1};
    int defMilSecMax = 99;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void doClick();
    void reCountDownTime();
    void resetTime();
    void runAnim();
    void controlBoxOpenClose(bool isOpen);
    void controllMoonHalo(bool animStatus) { controlBoxOpenClose(animStatus); }
    void controlShowHideTime(bool show);
    void showTime();

    static constexpr int kDefaultCountdown = 120;

private:
    engine::Sequence tick();
};

} // namespace Ppc::ui
