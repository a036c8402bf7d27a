#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

// A loading bar: below 100 it creeps up by 0.1 a frame, its width and percentage following.
class Progress : public engine::Component {
public:
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Text> txtLoad;
    float originalSize = 0;
    float progress = 100;

    void Start() override;
    void Update() override;
};
