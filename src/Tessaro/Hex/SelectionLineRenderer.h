#pragma once
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"

namespace Tessaro::Hex {

class ISelection;

// Draws the chain: six points per link, from tile centre to tile centre.
class SelectionLineRenderer : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;

    void Awake() override;
    void Clear();
    void UpdateLine(const ISelection& selection);
    void AddLineSegment(engine::Vec3 start, engine::Vec3 end);
    void AddPoint(engine::Vec3 position);
};

} // namespace Tessaro::Hex
