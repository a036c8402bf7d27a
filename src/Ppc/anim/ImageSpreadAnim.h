#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <vector>

// Settings of a spreading-images effect, kept for the layouts that carry them; it does nothing.
class ImageSpreadAnim : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> imageList;
    float Interval_time = 0.2f;
    float MaxScale = 1;
    float MinScale = 1;
};
