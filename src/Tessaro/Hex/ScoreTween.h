#pragma once
#include "engine/Graphic.h"

namespace Tessaro::Hex {

// Counts the shown number from one value to another; its sequence runs on the text.
class ScoreTween {
public:
    explicit ScoreTween(engine::Text* text) : text(text) {}
    engine::Ref<engine::Text> text;
    int runningRoutine = 0;

    void Fade(int from, int to, float duration);
    // Stops the count and shows the value as it is.
    void Show(int value);

private:
    static engine::Sequence fade(engine::Ref<engine::Text> text, int from, int to, float duration);
};

// Shows the stored best score after a prefix.
class HighscoreText : public engine::Component {
public:
    std::string prefix;
    engine::Ref<engine::Text> textComponent;
    void Start() override { UpdateText(); }
    void UpdateText();
};

} // namespace Tessaro::Hex
