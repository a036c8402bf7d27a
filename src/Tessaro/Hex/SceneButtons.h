#pragma once
#include "engine/Button.h"
#include "engine/Component.h"

namespace Tessaro::Hex {

// Quits the application on the back key.
class MainMenu : public engine::Component {
public:
    void Update() override;
};

// Clicks its own button on the back key.
class ReturnButton : public engine::Component {
public:
    void Update() override;
};

// Shows one child at a time, moving on every `frequence` seconds.
class ReceiveButton : public engine::Component {
public:
    float frequence = 0.8f;
    int index = 0;
    void Start() override;

private:
    engine::Sequence cycle();
    void show(int i);
};

} // namespace Tessaro::Hex
