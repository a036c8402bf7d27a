#include "content/Scenes.h"

#include "content/GiftCardArt.h"
#include "content/MainScreen.h"
#include "content/Palette.h"
#include "content/RewardPopups.h"
#include "content/SceneRoots.h"
#include "content/ScreenPanels.h"
#include "content/SkipButton.h"
#include "content/Sounds.h"
#include "content/TilePrefab.h"
#include "content/TopBar.h"
#include "content/Widgets.h"
#include "bridge/GameOverBunosVideo.h"
#include "bridge/HexCashHooks.h"
#include "Ppc/listview/ExchangeChannels.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameOverUI.h"
#include "Tessaro/Hex/GameTileManager.h"
#include "Tessaro/Hex/GameUI.h"
#include "Tessaro/Hex/GameUIManager.h"
#include "Tessaro/Hex/HexGameMode.h"
#include "Tessaro/Hex/IdleHint.h"
#include "Tessaro/Hex/HexGameTile.h"
#include "Tessaro/Hex/LoadSavegameUI.h"
#include "Tessaro/Hex/OverlayCanvas.h"
#include "Tessaro/Hex/SFXPlayer.h"
#include "Tessaro/Hex/SceneButtons.h"
#include "Tessaro/Hex/SceneManagement/SceneLoader.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "Tessaro/Hex/TileMoveToBehaviour.h"
#include "Tessaro/Hex/TileRenderer.h"
#include "Ppc/MainControll.h"
#include "services/FocusPause.h"
#include "services/MainAudio.h"
#include "Ppc/ui/UpdataTotelLevel.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Physics2D.h"
#include "engine/ProcessReset.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

using namespace engine;
using namespace content::Palette;
using namespace Tessaro::Hex;

namespace content {
namespace {


// Holds a recipe, not an object: build puts the component on whatever object it is handed, and
// buildGame gives the recipe to the mode.
Prefab promptPrefab() {
    Prefab p;
    p.name = "LoadSavegameUI";
    p.build = [](GameObject* o) { o->AddComponent<LoadSavegameUI>(); };
    return p;
}

void buildAudio() {
    if (World::FindRoot("Audio")) return; // app-wide: built with the first scene, kept after
    GameObject* audio = GameObject::Create("Audio");
    audio->SetActive(false);
    GameObject::DontDestroyOnLoad(audio);
    auto* main = audio->AddComponent<MainAudio>();
    audio->AddComponent<FocusPause>();
    main->listInputAudio = NamedSounds();
    GameObject* effects = GameObject::Create("SFX", audio);
    effects->AddComponent<AudioSource>();
    auto* sfx = effects->AddComponent<SFXPlayer>();
    sfx->database.soundEffects = EffectSounds();
    sfx->chainNotes = ChainNotes();
    sfx->madeSounds = MergeMadeSounds();
    sfx->database.OnAfterDeserialize();
    audio->SetActive(true);
}

// The way on shows once the stage's reward is answered: one thing to do at a time. Until then
// the stage card steps back under the reward, so one card leads.
class WayOnAfterReward : public Component {
public:
    Ref<GameObject> wayOn, cash, coins;
    Ref<GameObject> stepBack; // the shade over the stage card while the reward leads
    void Update() override {
        bool answered = !(cash && cash->activeSelf()) && !(coins && coins->activeSelf());
        if (wayOn && wayOn->activeSelf() != answered) wayOn->SetActive(answered);
        if (stepBack && stepBack->activeSelf() == answered) stepBack->SetActive(!answered);
    }
};

constexpr float kEndRewardY = 680; // the reward card's middle on the end screen

GameObject* buildEndScreen(GameObject* canvas, SceneManagement::SceneLoader* loader) {
    GameObject* end = GameObject::Create("GameOverUI", canvas);
    RectTransform::Stretch(end);
    auto* shade = end->AddComponent<Image>();
    shade->color = Color(0, 0, 0, 0.55f);
    GameObject* card = Panel("Card", end, 360, 320, 560, 380, kPanel, 28);
    auto* ui = end->AddComponent<GameOverUI>();

    GameObject* win = GameObject::Create("WinPanel", card);
    RectTransform::Stretch(win);
    Label("Title", win, 280, 80, 500, 80, 48, Color::Rgb(0xFFD54F), "Stage complete!");
    Label("Sub", win, 280, 170, 500, 90, 28, kInk, "A 1024 tile! On to the next stage.");
    GameObject* lose = GameObject::Create("LosePanel", card);
    RectTransform::Stretch(lose);
    Label("Title", lose, 280, 80, 500, 80, 48, Color::Rgb(0xFF8A65), "No moves left");
    Label("Sub", lose, 280, 170, 500, 90, 28, kInk, "No two equal tiles touch. Try the stage again.");
    ui->winPanel = win;
    ui->losePanel = lose;

    auto* button = MakeButton("btnContinue", card, 280, 310, 320, 96, "Continue", kGreen);
    Ref<SceneManagement::SceneLoader> to(loader);
    button->onClick.Listen([to] {
        if (to) to->LoadScene("Game");
    });

    // The end-of-stage reward over the card's foot, so no board shows between the two; its
    // collect buttons go through the bonus handler.
    RewardPopupOptions below{360, kEndRewardY, false};
    PpcPop* cash = BuildPpcPop("PpcOverUI", end, below);
    CoinsPop* coins = BuildCoinsPop("CoinOverUI", end, below);
    ui->PpcOverUI = cash->gameObject();
    ui->CoinOverUI = coins->gameObject();
    auto bonus = [loader](GameObject* buttonObject, PpcPop* ppcPop, CoinsPop* coinPop) {
        auto* handler = buttonObject->AddComponent<GameOverBunosVideo>();
        handler->seneLoader = loader;
        handler->ppcPop = ppcPop;
        handler->coinPop = coinPop;
        Ref<GameOverBunosVideo> at(handler);
        buttonObject->GetComponent<Button>()->onClick.Listen([at] {
            if (at) at->GameEnd();
        });
    };
    bonus(cash->btnGetbonus.get(), cash, nullptr);
    bonus(coins->btnCollect.get(), nullptr, coins);
    auto* steps = end->AddComponent<WayOnAfterReward>();
    steps->wayOn = button->gameObject();
    steps->cash = cash->gameObject();
    steps->coins = coins->gameObject();
    // Over the card's own words, still opaque: the board never shows through it.
    GameObject* shadeOver = Panel("StepBack", card, 280, 190, 560, 380, Color(0, 0, 0, 0.6f), 28);
    shadeOver->GetComponent<Image>()->raycastTarget = false;
    shadeOver->SetActive(false);
    steps->stepBack = shadeOver;
    end->SetActive(false);
    return end;
}

void buildGame() {
    SceneRoots scene;
    buildAudio();

    GameObject* cam = scene.Add("Main Camera");
    cam->AddComponent<Camera>()->orthographicSize = 6.4f; // 100 design pixels per world unit

    GameObject* manager = scene.Add("GameTileManager");
    manager->AddComponent<GameTileManager>();

    GameObject* boardObject = scene.Add("GameBoard");
    boardObject->transform.localPosition = {0, -0.45f, 0};
    auto* factory = boardObject->AddComponent<GameTileFactory>();
    factory->templates = {HexTilePrefab()};
    auto* board = boardObject->AddComponent<GameBoard>();
    board->width = 5;
    board->height = 5;
    board->cellSize = 1.0f;
    board->gameTileFactory = factory;
    GameObject* tiles = GameObject::Create("Game Tiles", boardObject);
    factory->gameTileContainer = tiles;

    GameObject* lineObject = scene.Add("SelectionLine");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->width = 0.24f;
    line->sortingOrder = 5; // over the tiles' bodies, under their numbers
    auto* lineRenderer = lineObject->AddComponent<SelectionLineRenderer>();
    lineRenderer->lineRenderer = line;
    // What the chain would make, a small tile over its end.
    GameObject* preview = GameObject::Create("Preview", lineObject);
    auto* previewTile = preview->AddComponent<SpriteRenderer>();
    previewTile->size = {0.62f, 0.535f};
    previewTile->sortingOrder = 9;
    GameObject* previewIcon = GameObject::Create("Icon", preview);
    previewIcon->transform.localPosition = {0.2f, 0.17f, 0};
    auto* previewMarker = previewIcon->AddComponent<SpriteRenderer>();
    previewMarker->size = {0.24f, 0.24f};
    previewMarker->sortingOrder = 10;
    previewIcon->SetActive(false);
    preview->SetActive(false);
    lineRenderer->preview = previewTile;
    lineRenderer->previewIcon = previewMarker;

    GameObject* saves = scene.Add("Savesystem");
    auto* savesystem = saves->AddComponent<HexSavesystem>();
    savesystem->gameBoard = board;

    // Interface.
    GameObject* canvas = scene.Add("Canvas");
    RectTransform::Stretch(canvas);
    canvas->AddComponent<Canvas>();

    GameObject* gameUIObject = GameObject::Create("GameUI", canvas);
    RectTransform::Stretch(gameUIObject);
    Label("StageCaption", gameUIObject, 360, 170, 300, 40, 26, Color::Rgb(0x9FA8DA), "STAGE");
    Text* stage = Label("CustomsPass", gameUIObject, 360, 215, 300, 56, 48, kInk);
    stage->gameObject()->AddComponent<UpdataTotelLevel>()->text = stage;
    Label("ScoreCaption", gameUIObject, 360, 1005, 300, 32, 26, Color::Rgb(0x9FA8DA), "SCORE");
    Text* score = Label("Score", gameUIObject, 360, 1050, 500, 64, 52, kGold, "0");
    auto* gameUI = gameUIObject->AddComponent<GameUI>();
    gameUI->scoreText = score;
    BuildCashOnlyObjects(gameUIObject, gameUI);
    gameUIObject->SetActive(false);

    GameObject* overlayRoot = scene.Add("OverlayCanvas");
    RectTransform::Stretch(overlayRoot);
    auto* overlayCanvas = overlayRoot->AddComponent<Canvas>();
    overlayCanvas->sortingOrder = PanelRegistry::kFadeOrder;
    auto* group = overlayRoot->AddComponent<CanvasGroup>();
    group->alpha = 1; // the scene opens covered and fades in
    auto* cover = overlayRoot->AddComponent<Image>();
    cover->color = Color::Rgb(0x0B0E17);
    auto* overlay = overlayRoot->AddComponent<OverlayCanvas>();
    overlay->group = group;

    // The end screen comes in under a light veil, not the scene change's cover: the board's
    // moment flows into the end card without a dip to black.
    GameObject* veilRoot = scene.Add("EndVeil");
    RectTransform::Stretch(veilRoot);
    veilRoot->AddComponent<Canvas>()->sortingOrder = PanelRegistry::kFadeOrder;
    auto* veilGroup = veilRoot->AddComponent<CanvasGroup>();
    veilGroup->alpha = 0;
    veilGroup->blocksRaycasts = false;
    veilRoot->AddComponent<Image>()->color = Color::Rgb(0x0B0E17);
    auto* veil = veilRoot->AddComponent<OverlayCanvas>();
    veil->group = veilGroup;
    constexpr float kVeil = 0.3f; // at most this much of the screen's darkness
    veil->fadeInTimeline = {0.2f, 0, kVeil};
    veil->fadeOutTimeline = {0.25f, kVeil, 0};

    GameObject* loaderObject = scene.Add("SceneLoader");
    auto* loader = loaderObject->AddComponent<SceneManagement::SceneLoader>();
    loader->overlayCanvas = overlay;

    GameObject* skip = BuildSkipButton(gameUIObject, gameUI, loader);
    GameObject* endScreen = buildEndScreen(canvas, loader);
    GameObject* uiManager = scene.Add("GameUIManager");
    auto* uim = uiManager->AddComponent<GameUIManager>();
    uim->gameUI = gameUIObject;
    uim->gameOverUI = endScreen;
    uim->overlayCanvas = veil;

    GameObject* modeObject = scene.Add("GameMode");
    auto* mode = modeObject->AddComponent<HexGameMode>();
    mode->gameBoard = board;
    mode->lineRenderer = lineRenderer;
    mode->CustomsPass = stage;
    mode->savesystem = savesystem;
    mode->loadSavegameUIPrefab = promptPrefab();
    modeObject->AddComponent<IdleHint>()->gameMode = mode;
    modeObject->AddComponent<GameManager>()->gameMode = mode;
    // The back key and quitting with it belong to the controller's SysBack.

    mode->ADButton = skip;

    // The cash layer: the controller starts the economy and the plugin when it is created.
    MainControll* main = BuildMainScreen(scene, BuildTopBar(scene));
    RegisterEndScreen(main, endScreen);
    mode->Mask1 = main->Mask1;
    mode->Mask2 = main->Mask2;
    mode->Mask3 = main->Mask3;
    scene.ActivateAll();
}

HexCashHooks hooks; // the puzzle meets the cash layer and the guide on this screen
const engine::ProcessReset resetHooks(engine::ProcessReset::kRegistrations, [] { hooks = HexCashHooks(); });
} // namespace

void RegisterScenes() {
    hooks = HexCashHooks(); // each registration starts from fresh hooks
    PuzzleHooks::Install(&hooks);
    ExchangeChannels::painter = GiftCardArt; // the cards' pictures, sharp at every size they show
    World::RegisterScene("Game", buildGame);
}

// Gives no position when there is no board or main camera, or when the cell is off the board. On
// the 5 by 5 board, columns and rows 0 to 4 are accepted and 5 is refused.
std::optional<Vec2> CellScreenPosition(int column, int row) {
    auto* board = FindObjectOfType<GameBoard>();
    if (!board || !Camera::main || column < 0 || row < 0 || column >= board->Width() || row >= board->Height())
        return std::nullopt;
    return Camera::main->WorldToScreenPoint(board->GetPosition(column, row));
}

} // namespace content
