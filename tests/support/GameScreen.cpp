#include "support/GameScreen.h"

#include "Ppc/PpcManager.h"
#include "Ppc/ui/CoinsPop.h"
#include "Ppc/ui/PpcPop.h"
#include "Tessaro/Hex/GameTileRaycast.h"
#include "content/Scenes.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

using namespace engine;

namespace testing_support {

void GameScreenFixture::load(int stage) {
    if (stage > 1) PpcManager::Instance().testTotelLevel(stage);
    content::RegisterScenes();
    World::LoadScene("Game");
    Frames(2);
    main = MainControll::MainControl();
    mode = FindObjectOfType<Tessaro::Hex::HexGameMode>();
    board = FindObjectOfType<Tessaro::Hex::GameBoard>();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(mode, nullptr);
    // Stand-ins take the real popups' place, so the tests see what the controller asks of them.
    GameObject::Destroy(main->ppcPop->GetComponent<PpcPop>());
    GameObject::Destroy(main->coinsPop->GetComponent<CoinsPop>());
    Frames(1);
    cashPopup = main->ppcPop->AddComponent<CashPopupStandIn>();
    coinPopup = main->coinsPop->AddComponent<CoinPopupStandIn>();
    Run(2.5); // the board fills and unlocks
}

void GameScreenFixture::rebuild(const std::vector<std::vector<int>>& columns) {
    board->ClearAllGameTiles();
    Run(1.2);
    std::vector<std::vector<int>> open(columns.size(), std::vector<int>(columns[0].size(), 1));
    board->Spawn(columns, open);
    Frames(2);
}

Tessaro::Hex::GameTile* GameScreenFixture::tile(int column, int row) const {
    return Tessaro::Hex::GameTileRaycast::AtCell(*board, column, row);
}

void GameScreenFixture::drag(const std::vector<std::pair<int, int>>& cells) {
    auto at = [](std::pair<int, int> c) { return *content::CellScreenPosition(c.first, c.second); };
    PointerDown(at(cells.front()));
    Frames(2);
    for (size_t i = 1; i < cells.size(); ++i) {
        PointerMove(at(cells[i]));
        Frames(2);
    }
    PointerUp(at(cells.back()));
    Run(1.5);
}

void GameScreenFixture::tap(GameObject* o) {
    Vec2 p = RectTransform::Of(o)->rect().Center();
    PointerDown(p);
    Frames(1);
    PointerUp(p);
    Frames(1);
}

} // namespace testing_support
