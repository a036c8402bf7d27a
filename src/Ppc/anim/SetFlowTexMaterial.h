#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Material.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include <string>

// A band of light that flows across an image: gives the image its own material of the
// flowing-light shader and keeps the shader's properties in step with these fields.
class SetFlowTexMaterial : public engine::Component {
public:
    std::string shader;
    engine::SpritePtr flowTex;      // the light band
    engine::Color tintCol{1, 1, 1, 1};
    float speed = 2;
    engine::Vec2 tiling{1, 1};
    float amScale = 0.05f;
    float width = 1;
    // Where the image's sprite sits in its texture, as fractions of the texture's size.
    float widthRate = 1;
    float heightRate = 1;
    float xOffsetRate = 0;
    float yOffsetRate = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The material it gave the image; none when the graphic is not an image.
    engine::MaterialPtr material() const { return material_; }

private:
    void apply();
    engine::MaterialPtr material_;
};
