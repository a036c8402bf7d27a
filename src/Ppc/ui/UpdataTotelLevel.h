#pragma once
#include "engine/Graphic.h"

// Shows the current stage number on its text.
class UpdataTotelLevel : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    void Awake() override { updataLevel(); }
    void updataLevel();
};
