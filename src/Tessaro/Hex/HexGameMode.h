#pragma once
#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameMode.h"
#include "Tessaro/Hex/HexGameOverCheck.h"
#include "Tessaro/Hex/Operations/IOperation.h"
#include "Tessaro/Hex/Savesystem.h"
#include "Tessaro/Hex/Selection.h"
#include "Tessaro/Hex/SelectionLineRenderer.h"
#include "engine/Graphic.h"
#include "engine/Prefab.h"

#include <memory>
#include <utility>

namespace Tessaro::Hex {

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

    void Awake() override;
    void Update() override;

    engine::Sequence StartGame() override;
    engine::Sequence RunGame() override;
    engine::Sequence EndGame() override;

    bool IsGameOver() { return gameOverCheck->IsGameOver(); }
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

private:
    engine::Sequence clearLayer(float delaytime);
};

} // namespace Tessaro::Hex
