#include "content/StoreNotice.h"

#include "content/Palette.h"
#include "content/Widgets.h"
#include "Ppc/PanelRegistry.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
// Above every floor of the screen, toasts included; it counts as no popup and holds back no touch
// but its own.
constexpr int kNoticeOrder = PanelRegistry::kLayerOrder[int(ScreenLayer::Toast)] + 500;
constexpr float kNoticeSeconds = 30; // long enough to read a path
} // namespace

void ShowStoreNotice(const std::string& text) {
    GameObject* canvas = GameObject::Create("StoreNotice");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = kNoticeOrder;
    GameObject* card = Panel("Card", canvas, 360, 1010, 680, 360, kPanel, 24);
    Label("Text", card, 340, 140, 630, 250, 24, kInk, text);
    Ref<GameObject> notice(canvas);
    MakeButton("OK", card, 340, 305, 220, kMinTouch, "OK", kGreen)->onClick.Listen([notice] {
        if (notice) GameObject::Destroy(notice.get());
    });
    GameObject::Destroy(canvas, kNoticeSeconds);
}

} // namespace content
