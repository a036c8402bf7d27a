#include "content/Scenes.h"

#include "content/AdsStartup.h"

#include "Ppc/PpcManager.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

using namespace engine;

namespace content {
namespace {

// Shows a balance read from the store, refreshed every frame.
class BalanceLabel : public Component {
public:
    bool cash = false;
    Text* text = nullptr;
    void Update() override {
        auto& ppc = PpcManager::Instance();
        text->text = cash ? "$" + Format::TwoDecimals(ppc.getPPC()) : std::to_string(ppc.GetTotalGems());
    }
};

GameObject* panel(const std::string& name, GameObject* parent, float cx, float cy, float w, float h, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, w, h);
    o->AddComponent<Image>()->color = color;
    return o;
}

Text* label(const std::string& name, GameObject* parent, float cx, float cy, float w, float h, int size) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Place(o, cx, cy, w, h);
    auto* t = o->AddComponent<Text>();
    t->fontSize = size;
    t->bold = true;
    t->raycastTarget = false;
    return t;
}

void buildGame() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->orthographicSize = 6.4f;

    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>();

    GameObject* top = panel("TopBar", canvas, 360, 60, 720, 120, Color::Rgb(0x2b3350));
    top->GetComponent<Image>()->raycastTarget = false;
    for (bool cash : {false, true}) {
        GameObject* box = panel(cash ? "CashCounter" : "CoinCounter", top, cash ? 540 : 180, 60, 300, 76,
                                Color::Rgb(0x161b2c));
        auto* t = label("Text", box, 150, 38, 280, 70, 34);
        t->color = cash ? Color::Rgb(0x7CFC9A) : Color::Rgb(0xFFD34D);
        auto* b = box->AddComponent<BalanceLabel>();
        b->cash = cash;
        b->text = t;
    }

    StartAdsBridge();
}

} // namespace

void RegisterScenes() { World::RegisterScene("Game", buildGame); }

std::optional<Vec2> CellScreenPosition(int, int) { return std::nullopt; }

} // namespace content
