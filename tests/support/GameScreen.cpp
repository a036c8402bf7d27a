/*
 * Brings the "Game" scene up for a test and gives it a way to fetch tiles and tap objects. load
 * must come first: it fills the pointers to the controller, mode and board, and tile dereferences
 * the board.
 */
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
    // A stage above 1 is set before the scene loads, so that the screen starts with it; stage 1
    // changes nothing.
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

Tessaro::Hex::GameTile* GameScreenFixture::tile(int column, int row) const {
    return Tessaro::Hex::GameTileRaycast::AtCell(*board, column, row);
}

void GameScreenFixture::tap(GameObject* o) {
    Vec2 p = RectTransform::Of(o)->rect().Center();
    PointerDown(p);
    // The press and the release fall in different frames, as with a real finger.
    Frames(1);
    PointerUp(p);
    Frames(1);
}

} // namespace testing_support
