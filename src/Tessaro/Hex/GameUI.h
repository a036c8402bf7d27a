#pragma once
#include "engine/Event.h"
#include "Tessaro/Hex/ScoreTween.h"

#include <memory>
#include <vector>

namespace Tessaro::Hex {

// The in-game screen: the score counts up by what each merge adds (a stage starts showing its
// score as it is, not counting up to the whole balance); the cash-only objects follow the cash
// switch.
class GameUI : public engine::Component {
public:
    engine::Ref<engine::Text> scoreText;
    std::unique_ptr<ScoreTween> scoreTween;
    int lastScore = 0;
    std::vector<engine::Ref<engine::GameObject>> outObj; // shown only with the cash layer on
    engine::Ref<engine::GameObject> AD;                  // the skip button's video badge

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void refreshIsOpen(bool isOpen);

private:
    engine::Subscription heard_, switch_, started_; // while enabled
    bool stageStarting_ = false; // the next score is the stage's start, shown without a count
};

} // namespace Tessaro::Hex
