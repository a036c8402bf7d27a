#pragma once
#include "Tessaro/Hex/SceneManagement/SceneLoader.h"

// The skip-stage button: a rewarded video skips the stage (stage 4 skips for free).
class GameButtonAD : public engine::Component {
public:
    engine::Ref<Tessaro::Hex::SceneManagement::SceneLoader> seneLoader;
    void GameEnd();
};
