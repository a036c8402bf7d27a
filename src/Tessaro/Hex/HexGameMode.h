#pragma once
#include "engine/Event.h"
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameMode.h"
#include "Tessaro/Hex/HexGameOverCheck.h"
#include "Tessaro/Hex/Operations/IOperation.h"
#include "Tessaro/Hex/Savesystem.h"
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/SelectionLineRenderer.h"
#include "engine/Graphic.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"

#include <memory>
#include <optional>
#include <utility>

namespace Tessaro::Hex {

class ProcessInput;

// The puzzle's game mode: builds the stage's board, runs turns, ends play.
class HexGameMode : public GameMode {
public:
    engine::Ref<GameBoard> gameBoard;
    engine::Ref<SelectionLineRenderer> lineRenderer;
    engine::Prefab loadSavegameUIPrefab;
    engine::Ref<engine::Text> CustomsPass; // the stage label
    std::unique_ptr<LineSelection> selection;
    std::unique_ptr<IGameOverCheck> gameOverCheck;
    Operations::OperationQueue operations;
    engine::Ref<HexSavesystem> savesystem;

    // Guide masks of the teaching boards 1 to 3, and the skip-stage button with its glow
    // children "effict" and "hand" (HexGameModeGuide.cpp).
    engine::Ref<engine::GameObject> Mask1, Mask2, Mask3;
    engine::Ref<engine::GameObject> ADButton;
    float fireRate = 120;  // seconds between banner refreshes
    double nextFire = 0;   // game time of the next banner refresh
    bool isShowYYD = false; // the banner pacing has started

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void ShowMask(int index);
    void SetADButtonEffects(bool bshow);
    void ADButtonEffects(bool bshow);
    void checkPpC();
    void refreshIsOpen(bool isOpen);
    // Joins the cash switch's listeners one frame after setup.
    engine::Sequence registerAsListener();

    engine::Sequence StartGame() override;
    engine::Sequence RunGame() override;
    engine::Sequence EndGame() override;

    bool IsGameOver() { return gameOverCheck->IsGameOver(); }
    // A level-10 tile stands on the board: the stage is won.
    bool StageWon() const;
    void ResetBoard();
    void RestGameRule();
    void ClearLayer(float delaytime);

    // The level range [min, max) of new tiles at the start of stage T.
    static std::pair<int, int> StartingLevelRange(int T);
    // The scripted board of stages 1 to 4: levels and selectable marks by column, then row.
    struct ScriptedBoard {
        std::vector<std::vector<int>> levels, selectable;
    };
    static ScriptedBoard ScriptedBoardFor(int T);

    // The turn's touch reading, which holds the presses made while the board settles.
    ProcessInput* Input() const { return input_; }
    // The turn loop waits for a press: the board is settled and nothing is being drawn.
    bool WaitingForInput() const { return waitingInput_; }

private:
    engine::Sequence clearLayer(float delaytime);
    ProcessInput* input_ = nullptr; // the first operation of the queue
    bool playing_ = false;      // from the stage start to the end of the turn loop
    bool startWait_ = false;    // the stage start's wait: the board is still locked, presses are held
    bool waitingInput_ = false; // the turn loop waits for a press
    engine::Subscription switch_; // from one frame after setup
    // A turn's saves (and, for the last turn, the end of play's) make one commit.
    std::optional<engine::PlayerPrefs::SaveBatch> turnSave_;
};

} // namespace Tessaro::Hex
