#pragma once
#include "Tessaro/Hex/SceneManagement/SceneLoader.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class PpcPop;
class CoinsPop;

// The collect button of an end-screen reward panel: the cash popup's video collect while the
// cash layer is on, the coin popup's single collect otherwise.
class GameOverBunosVideo : public engine::Component {
public:
    engine::Ref<Tessaro::Hex::SceneManagement::SceneLoader> seneLoader; // a way back to play
    engine::Ref<PpcPop> ppcPop;
    engine::Ref<CoinsPop> coinPop;

    void GameEnd();
    void OnEnable() override { settling_ = false; } // a wait cut short by hiding ends with it

    static constexpr double kPressGap = 0.5; // a press is heard once in this time

private:
    engine::Sequence settle();
    bool settling_ = false;
};
