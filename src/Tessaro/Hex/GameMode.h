#pragma once
#include "engine/Component.h"

namespace Tessaro::Hex {

class GameMode : public engine::Component {
public:
    virtual engine::Sequence StartGame() = 0;
    virtual engine::Sequence RunGame() = 0;
    virtual engine::Sequence EndGame() = 0;
};

// Runs a stage: start, turns until no move is left, end.
class GameManager : public engine::Component {
public:
    engine::Ref<GameMode> gameMode;
    void Start() override;

private:
    engine::Sequence run();
};

} // namespace Tessaro::Hex
