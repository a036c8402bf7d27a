#pragma once
#include "Tessaro/Hex/OverlayCanvas.h"

#include <string>

namespace Tessaro::Hex::SceneManagement {

// Loads a scene behind the overlay; the new scene's loader fades the overlay out.
class SceneLoader : public engine::Component {
public:
    engine::Ref<OverlayCanvas> overlayCanvas;
    void Start() override;
    void LoadScene(const std::string& name);

protected:
    engine::Sequence load(std::string name);
};

class ReceiveView : public SceneLoader {};

} // namespace Tessaro::Hex::SceneManagement
