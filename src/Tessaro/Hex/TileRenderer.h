#pragma once
#include "Tessaro/Hex/HexGameTile.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "engine/SpriteRenderer.h"

#include <vector>

namespace Tessaro::Hex {

// Shows a tile: the body follows the level, the icon follows the ppc mark. Its motion is the
// body's alone (the tile itself stands in its cell): a merged tile pops, a refilled one drops in
// from above, a fallen one hops as it lands, and the stage's top tile has its moment.
class TileRenderer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer; // the body
    engine::Ref<engine::GameObject> textMesh;           // not driven by code
    // The tile and its level on the same object: found when it wakes, unless the template set them.
    engine::Ref<HexGameTile> gameTile;
    engine::Ref<TileLevelBehaviour> levelBehaviour;
    engine::Ref<engine::SpriteRenderer> SpriteIcon;     // on a child object
    // Makes the icon's child object the first time the icon shows, when SpriteIcon is not set.
    engine::SpriteRenderer* (*makeIcon)(engine::GameObject* tile) = nullptr;

    // Subscribed at creation so that the level given right after spawning shows at once.
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The number alone per level, drawn over the chain's line while the tile is chained.
    std::vector<engine::SpritePtr> digitSprites;

    // A fall ended here: a small hop.
    void Land();
    // In the chain being drawn: lifted and lit, the number over the line.
    void ShowChained(bool chained);
    // The idle hint's pulse, 0 (at rest) to 1 (fullest).
    void ShowHint(float amount);
    bool Hinted() const { return hint_ > 0; }
    // The top tile's moment is on: the end screen waits for it.
    static bool WinMomentPlaying();

    static constexpr float kPopSeconds = 0.14f, kPopGrowth = 0.15f;
    static constexpr float kHopPixels = 6, kHopSeconds = 0.11f;
    static constexpr float kDropPixels = 200, kDropSeconds = 0.15f;
    static constexpr float kChainedScale = 1.06f, kChainedGlow = 0.22f, kHintGrowth = 0.07f;
    static constexpr int kDigitsOrder = 6; // over the chain's line
    static constexpr float kRefusedPixels = 7, kRefusedSeconds = 0.3f;
    static constexpr float kMomentSeconds = 0.7f, kShakePixels = 8, kShakeSeconds = 0.25f;

private:
    void levelChanged();
    void pop();
    void winMoment();
    void refused();
    void makeOverlays();
    void light(float amount); // the white glow over the body, 0 to 1 of its fullest
    void burst(int count, float speed, engine::Color color, float lifetime) const;
    float pixels(float px) const; // design pixels in the body's local units
    engine::GameObject* body() const { return spriteRenderer ? spriteRenderer->gameObject() : nullptr; }
    void setBody(engine::Vec3 offset, engine::Vec3 scale);

    engine::Subscription destroyed_, level_, icon_, refused_, held_;
    int shownLevel_ = -1;
    engine::Vec3 bodyRest_;
    engine::Vec3 drop_, hop_, shake_;  // the body's offsets from rest, each its own motion
    engine::Vec3 popScale_{1, 1, 1};
    bool chained_ = false;
    float hint_ = 0;
    engine::Ref<engine::SpriteRenderer> glow_, digits_; // made the first time the tile is chained or hinted
    engine::SpritePtr glowOf_;                           // the body picture the glow was made from
};

} // namespace Tessaro::Hex
