#pragma once
#include "Tessaro/Hex/ScoreTween.h"

#include <memory>

namespace Tessaro::Hex {

// The in-game screen: the score counts up to each new value.
class GameUI : public engine::Component {
public:
    engine::Ref<engine::Text> scoreText;
    std::unique_ptr<ScoreTween> scoreTween;
    int lastScore = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int token_ = 0;
};

} // namespace Tessaro::Hex
