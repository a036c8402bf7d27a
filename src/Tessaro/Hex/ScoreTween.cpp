/*
 * Writes numbers into text components, either counted up or down over several frames or set at
 * once.
 */
#include "Tessaro/Hex/ScoreTween.h"

#include "Tessaro/Hex/Score.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace Tessaro::Hex {

void ScoreTween::Fade(int from, int to, float duration) {
    if (!text) return;
    // Two counts running together would overwrite each other's number every frame.
    if (runningRoutine) text->StopSequence(runningRoutine);
    runningRoutine = text->StartSequence(fade(text, from, to, duration));
}

void ScoreTween::Show(int value) {
    if (!text) return;
    if (runningRoutine) text->StopSequence(runningRoutine);
    runningRoutine = 0;
    text->text = std::to_string(value);
}

// Static, with its own reference to the text, so a running count does not depend on the ScoreTween
// object.
engine::Sequence ScoreTween::fade(engine::Ref<engine::Text> text, int from, int to, float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime;
        // The cap makes the last step land on the target: 100 to 160 shows 130 halfway and never
        // passes 160.
        float t = std::min(elapsed / duration, 1.0f);
        if (text) text->text = std::to_string(int(from + (to - from) * t));
        co_await engine::NextFrame();
    }
}

void HighscoreText::UpdateText() {
    if (!textComponent) textComponent = gameObject()->GetComponent<engine::Text>();
    if (textComponent) textComponent->text = prefix + std::to_string(Highscore::Value());
}

} // namespace Tessaro::Hex
