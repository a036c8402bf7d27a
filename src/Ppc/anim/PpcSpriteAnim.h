#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include <vector>

// A flip-book: shows the sprites one after the other, round and round, while shown.
class PpcSpriteAnim : public engine::Component {
public:
    engine::Ref<engine::Image> image; // its own image when unset
    std::vector<engine::SpritePtr> animationSprites;
    float dalayTime = 0.05f;          // seconds per picture

    int AnimationAmount() const { return int(animationSprites.size()); }
    int currentFrame() const { return frame_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void show(int frame);
    int frame_ = 0;
    float elapsed_ = 0; // time on the current picture
};
