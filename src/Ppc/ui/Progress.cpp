/*
 * Advances a loading bar by a fixed step per frame, so its speed follows the frame rate.
 */
#include "Ppc/ui/Progress.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

void Progress::Start() {
    if (progressBar) originalSize = engine::RectTransform::Of(progressBar->gameObject())->sizeDelta.x;
}

void Progress::Update() {
    // With the default of 100 nothing moves until progress is set lower.
    if (progress >= 100) return;
    progress += 0.1f;
    if (txtLoad) txtLoad->text = engine::Format::Shortest(progress / 100) + "%";
    if (progressBar) engine::RectTransform::Of(progressBar->gameObject())->sizeDelta.x = progress;
}
