#pragma once
#include "engine/Component.h"
#include "engine/SpriteRenderer.h"

#include <vector>

namespace Tessaro::Hex {

class ISelection;
class TileRenderer;

// Draws the chain: six points per link, from tile centre to tile centre, in the colour of the
// chain's level. Its tiles stand lifted and lit while the chain is drawn, and what the chain
// would make shows over its end.
class SelectionLineRenderer : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    // The tile the chain would make, and its ppc marker when the chain holds one; when set.
    engine::Ref<engine::SpriteRenderer> preview;
    engine::Ref<engine::SpriteRenderer> previewIcon;
    float previewRise = 0.62f; // world units above the chain's last tile

    void Awake() override;
    void Clear();
    void UpdateLine(const ISelection& selection);
    void AddLineSegment(engine::Vec3 start, engine::Vec3 end);
    void AddPoint(engine::Vec3 position);

private:
    void showChain(const ISelection& selection);
    void showPreview(const ISelection& selection);
    std::vector<engine::Ref<TileRenderer>> chained_; // the tiles shown lifted
};

} // namespace Tessaro::Hex
