#include "content/MainScreen.h"

#include "content/CurrencyArt.h"
#include "content/NoviceGuideContent.h"
#include "content/Palette.h"
#include "content/RewardPopups.h"
#include "content/TileArt.h"
#include "content/Widgets.h"
#include "Ppc/MainControll.h"
#include "Ppc/PpcGameTip.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "Ppc/anim/CounterPpcCoin.h"
#include "Ppc/anim/UICurrencyCollect.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

#include <utility>

using namespace engine;
using namespace content::Palette;

namespace content {
namespace {
constexpr int kShellOrder = 20;   // above the puzzle's interface, below the top bar
constexpr int kCollectOrder = 40; // flights pass over the top bar's counters

// A full-screen panel that a later screen fills; hidden until opened.
GameObject* emptyPanel(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    RectTransform::Stretch(o);
    o->AddComponent<Image>()->color = kDeep;
    o->SetActive(false);
    return o;
}

GameObject* emptyPopup(const std::string& name, GameObject* parent) {
    GameObject* o = Panel(name, parent, 360, 640, 600, 720, kPanel, 28);
    o->SetActive(false);
    return o;
}

// The first rules screen carries the two dollar lines that show the balance.
GameObject* ruleOne(GameObject* parent) {
    GameObject* rule = emptyPanel("Rule1", parent);
    GameObject* panel = GameObject::Create("panel", rule);
    RectTransform::Stretch(panel);
    GameObject* dollars = GameObject::Create("panel_dollor", panel);
    RectTransform::Place(dollars, 360, 400, 600, 80);
    Label("Text_dollor", dollars, 300, 40, 600, 80, 40, Color::Rgb(0x7CFC9A));
    GameObject* need = GameObject::Create("panel_need200", panel);
    RectTransform::Place(need, 360, 520, 600, 80);
    GameObject* needDollars = GameObject::Create("panel_dollor", need);
    RectTransform::Stretch(needDollars);
    Label("Text_dollor", needDollars, 300, 40, 600, 80, 32, kInk);
    return rule;
}

// Asks for a store rating once: rate now (the store page) or not now.
GameObject* rateUsPanel(GameObject* parent, MainControll* main) {
    GameObject* panel = emptyPanel("RataUs", parent);
    GameObject* card = Panel("Panel", panel, 360, 640, 600, 560, kPanel, 28);
    Label("Title", card, 300, 80, 520, 64, 44, kGold, "Enjoying the game?");
    Label("Stars", card, 300, 190, 520, 80, 64, kGold, "\u2605\u2605\u2605\u2605\u2605");
    Label("Text", card, 300, 290, 520, 90, 28, kInk, "A rating on the store helps us make it better.");
    Ref<MainControll> to(main);
    MakeButton("OpenComments", card, 300, 400, 400, 96, "Rate now", kGreen)->onClick.Subscribe([to] {
        if (to) to->OpenComments();
    });
    MakeButton("closeRataUs", card, 300, 500, 300, 64, "Not now", kGrey)->onClick.Subscribe([to] {
        if (to) to->closeRataUs();
    });
    return panel;
}

// The debug panel's frame; its tools come with the panel itself.
GameObject* debugPanel(GameObject* controller, MainControll* main) {
    GameObject* gm = emptyPanel("GameGM", controller);
    Label("Title", gm, 360, 200, 600, 60, 40, kInk, "GM");
    Label("Text_invideCode", gm, 360, 300, 600, 50, 30, Color::Rgb(0xFFD34D));
    main->testDownCountTime = Label("Text_testDownCountTime", gm, 360, 400, 600, 50, 30, kInk);
    Ref<MainControll> to(main);
    MakeButton("btnTestDownCountTime", gm, 360, 500, 360, 80, "Countdown", Color::Rgb(0x3949AB))
        ->onClick.Subscribe([to] {
            if (to) to->testDownCountTimeMethod();
        });
    MakeButton("btnCloseGM", gm, 360, 1100, 320, 90, "Close", Color::Rgb(0x43A047))->onClick.Subscribe([to] {
        if (to) to->closeGM();
    });
    return gm;
}

void buildToast(GameObject* controller, MainControll* main) {
    GameObject* tip = Panel("GameTip", controller, 360, 820, 600, 96, Color::Rgb(0x000000, 0.75f), 30);
    tip->GetComponent<Image>()->raycastTarget = false;
    Label("TipText", tip, 300, 48, 570, 90, 26, kInk);
    tip->AddComponent<PpcGameTip>();
    tip->SetActive(false);
    main->GameTip = tip;
}

void buildCollectFlight(SceneRoots& scene, const TopBar& topBar, MainControll* main) {
    GameObject* canvas = scene.Add("CollectCanvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = kCollectOrder;
    GameObject* holder = GameObject::Create("UICurrencyCollect", canvas);
    RectTransform::Stretch(holder);
    GameObject* from = GameObject::Create("CollectFrom", holder); // the popups' centre
    RectTransform::Place(from, 360, 640, 10, 10);

    auto iconTemplate = [holder](const std::string& name, SpritePtr sprite) {
        GameObject* o = GameObject::Create(name, holder);
        RectTransform::Place(o, 360, 640, 160, 160); // drawn at the flight's scale
        auto* image = o->AddComponent<Image>();
        image->sprite = std::move(sprite);
        image->raycastTarget = false;
        return image;
    };
    auto* collect = holder->AddComponent<UICurrencyCollect>();
    collect->prefab = iconTemplate("CoinIcon", CoinIconSprite());
    collect->prefabPpc = iconTemplate("PpcIcon", PpcIconSprite());
    collect->fromGameObject = from;
    collect->toCoinTarget = topBar.coinIcon;
    collect->toPpcTarget = topBar.ppcIcon;
    collect->range = 160;  // pixels on this screen
    collect->offRangX = 180;
    collect->offRangY = 180;

    main->coinPref = collect->prefab;
    main->toCoinTarget = topBar.coinIcon;
}
} // namespace

MainControll* BuildMainScreen(SceneRoots& scene, const TopBar& topBar) {
    GameObject* canvas = scene.Add("ShellCanvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>()->sortingOrder = kShellOrder;
    GameObject* controller = GameObject::Create("MainControll", canvas);
    RectTransform::Stretch(controller);
    auto* main = controller->AddComponent<MainControll>();

    // Festival lanterns under the top bar.
    for (float x : {40.0f, 680.0f}) {
        GameObject* lantern = Panel("SpringLantern", controller, x, 170, 44, 60, Color::Rgb(0xD32F2F), 18);
        lantern->GetComponent<Image>()->raycastTarget = false;
        main->SpringFestivalObjList.emplace_back(lantern);
    }

    // Full-screen panels live in a container without a picture of its own.
    GameObject* parent = GameObject::Create("ParentPanel", controller);
    RectTransform::Stretch(parent);
    parent->SetActive(false);
    main->parentPanel = parent;
    main->settingPanel = emptyPanel("SettingPanel", parent);
    main->exchangeRecordPanel = emptyPanel("ExchangeRecordPanel", parent);
    main->banacePanel = emptyPanel("BanacePanel", parent);
    main->contactUs = emptyPanel("ContactUs", parent);
    main->RataUs = rateUsPanel(parent, main);
    main->EmailUs = emptyPanel("EmailUs", parent);
    for (auto* field : {&main->exchangePanel, &main->exchangeNew1}) {
        GameObject* catalogue = emptyPanel(field == &main->exchangePanel ? "ExchangePanel" : "ExchangeNew1", parent);
        RectTransform::Stretch(GameObject::Create("ScrollView", catalogue));
        *field = catalogue;
    }
    GameObject* topStrip = Panel("out_top_Image_top", parent, 360, 60, 720, 120, kPanel, 0);
    topStrip->SetActive(false);
    main->out_top_Image_top = topStrip;

    GameObject* fader = GameObject::Create("Fader", controller);
    RectTransform::Stretch(fader);
    fader->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    fader->SetActive(false);
    main->Fader = fader;

    main->exchangePop = emptyPopup("ExchangePop", controller);
    main->exchangePopNew = emptyPopup("ExchangePopNew", controller);
    main->exchangeDownCountTimePop = emptyPopup("ExchangeDownCountTimePop", controller);
    main->rule1 = ruleOne(controller);
    main->rule2 = emptyPanel("Rule2", controller);
    main->rule3 = emptyPanel("Rule3", controller);
    main->ppcPop = BuildPpcPop("PpcPop", controller)->gameObject();
    main->coinsPop = BuildCoinsPop("CoinsPop", controller)->gameObject();
    // Not wired until the sign-in popup can be closed again: it opens by itself once a day.
    emptyPopup("DailyReward", controller);

    BuildNoviceGuide(controller, main);

    main->gm = debugPanel(controller, main);
    buildToast(controller, main);

    main->ppcCount = topBar.ppcCount;
    main->coinCount = topBar.coinCount;
    Ref<MainControll> to(main);
    topBar.gmTap->AddComponent<PointerClickRelay>()->onClick.Subscribe([to] {
        if (to) to->showGM();
    });

    buildCollectFlight(scene, topBar, main);
    return main;
}

} // namespace content
