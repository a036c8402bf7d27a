/*
 * Creates a material in Awake, hands it to the image and rewrites its shader properties from the
 * fields in Start and on each Update, so a changed field shows without further calls.
 */
#include "Ppc/anim/SetFlowTexMaterial.h"

#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace engine;

void SetFlowTexMaterial::Awake() {
    auto* image = gameObject()->GetComponent<Image>();
    if (!image) return;
    // Image and component share this one material, which is how later writes in apply() reach the
    // image.
    material_ = std::make_shared<Material>(shader);
    image->material = material_;
    // Each sprite is its own texture here, so its rectangle is the whole texture.
    if (image->sprite && image->sprite->width() > 0 && image->sprite->height() > 0) {
        // The size test above prevents a division by zero; without a usable sprite the rates keep
        // their field values. For a 128 by 64 sprite they come out as 1, 1, 0 and 0.
        float texW = float(image->sprite->width()), texH = float(image->sprite->height());
        Rect r{0, 0, texW, texH};
        widthRate = r.w / texW;
        heightRate = r.h / texH;
        xOffsetRate = r.x / texW;
        yOffsetRate = r.y / texH;
    }
    Log::Debug("SetFlowTexMaterial widthRate" + Format::Shortest(widthRate) + ", heightRate" +
               Format::Shortest(heightRate) + "， xOffsetRate" + Format::Shortest(xOffsetRate) + "， yOffsetRate" +
               Format::Shortest(yOffsetRate));
}

void SetFlowTexMaterial::Start() { apply(); }

void SetFlowTexMaterial::Update() { apply(); }

void SetFlowTexMaterial::apply() {
    // Null when Awake found no image.
    if (!material_) return;
    material_->SetTexture("_FlowTex", flowTex);
    material_->SetColor("_FlowlightColor", tintCol);
    material_->SetFloat("_MoveSpeed", speed);
    material_->SetVector("_Tiling", {tiling.x, tiling.y, 0, 0});
    material_->SetFloat("_AmScale", amScale);
    material_->SetFloat("_WidthRate", widthRate);
    material_->SetFloat("_HeightRate", heightRate);
    material_->SetFloat("_XOffset", xOffsetRate);
    material_->SetFloat("_YOffset", yOffsetRate);
    material_->SetFloat("_ClipSoftX", 10);
    material_->SetFloat("_ClipSoftY", 10);
    material_->SetFloat("_Width", width);
}
