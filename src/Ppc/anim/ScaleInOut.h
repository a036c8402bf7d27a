#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

// A pulse: grows the object from its scale to `f` times it and back, for as long as it is shown.
class ScaleInOut : public engine::Component {
public:
    float duration = 1;    // seconds of one way
    float f = 1;           // the size at the top of the pulse, as a multiple of the rest size
    engine::Vec3 from{1, 1, 1};
    engine::Vec3 to{1, 1, 1};

    void Awake() override;
    void OnEnable() override;

    void SetActive(bool active);
    bool iSActive() const;

private:
    engine::Sequence pulse();
    engine::Sequence tween(engine::Vec3 a, engine::Vec3 b);
};
