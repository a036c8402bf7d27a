/*
 * Keeps two separate records in PlayerPrefs: a JSON snapshot of the board and the bare score. Both
 * savesystem classes use the same score helpers and key, so either reads what the other stored.
 * Reading back a record sets Score::Value first and then fires OnScoreChanged, so listeners see
 * the new value.
 */
#include "Tessaro/Hex/Savesystem.h"

#include "Tessaro/Hex/GameBoard.h"
#include "Tessaro/Hex/GameTile.h"
#include "Tessaro/Hex/Score.h"
#include "Tessaro/Hex/TileLevelBehaviour.h"
#include "services/Savestate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

namespace Tessaro::Hex {
namespace {
const char* const kSavestate = "Savestate";
const char* const kGold = "goldnumber";

// Turns a failed save into an exception, so callers of Save and SaveGoldNoumber must expect
// StoreError.
void flushOrThrow() {
    if (!engine::PlayerPrefs::Save()) throw StoreError();
}

bool hasGold() { return engine::PlayerPrefs::HasKey(kGold); }
void saveGold(int score) {
    engine::PlayerPrefs::SetInt(kGold, score);
    flushOrThrow();
}
// With nothing stored the score becomes 0, and listeners are still told.
void getGold() {
    Score::Value = engine::PlayerPrefs::GetInt(kGold, 0);
    Score::OnScoreChanged.Invoke(Score::Value);
}
} // namespace

void HexSavesystem::Start() {
    if (!gameBoard) gameBoard = engine::FindObjectOfType<GameBoard>();
}

bool HexSavesystem::HasSavestate() const { return engine::PlayerPrefs::HasKey(kSavestate); }

void HexSavesystem::Save() {
    Savestate state;
    state.score = Score::Value;
    state.maxReachedLevel = GameBoard::MaxReachedLevel;
    if (gameBoard)
        for (GameTile* tile : gameBoard->GameTiles()) {
            // A tile without a level component is stored as level 0 and so keeps its place in the
            // snapshot.
            auto* level = tile->gameObject()->GetComponentInChildren<TileLevelBehaviour>(true);
            state.tiles.push_back({level ? level->CurrentLevel() : 0, tile->transform().position()});
        }
    engine::PlayerPrefs::SetString(kSavestate, state.ToJson());
    flushOrThrow();
}

void HexSavesystem::Load() {
    std::string error;
    auto state = Savestate::FromJson(engine::PlayerPrefs::GetString(kSavestate), error);
    // Unreadable data leaves the score, the level limit and the board as they were.
    if (!state) {
        engine::Log::Error("HexSavesystem cannot read the saved board, starting without it: " + error);
        return;
    }
    GameBoard::MaxReachedLevel = state->maxReachedLevel;
    Score::Value = state->score;
    Score::OnScoreChanged.Invoke(Score::Value);
    if (!gameBoard) return;
    // Each tile is spawned at its saved position and then given its level; entries for which Spawn
    // returns nothing are skipped.
    for (auto& t : state->tiles)
        if (GameTile* tile = gameBoard->Spawn(t.Position))
            if (auto* level = tile->gameObject()->GetComponentInChildren<TileLevelBehaviour>(true)) level->SetLevel(t.Value);
}

void HexSavesystem::ClearSavestate() {
    engine::PlayerPrefs::DeleteKey(kSavestate);
    engine::PlayerPrefs::Save();
}

bool HexSavesystem::HasGoldNoumber() const { return hasGold(); }
void HexSavesystem::SaveGoldNoumber(int score) { saveGold(score); }
void HexSavesystem::GetGoldNoumber() { getGold(); }

// Built on the first call and kept until the program ends.
HexSingleSavesystem& HexSingleSavesystem::Instance() {
    static HexSingleSavesystem instance;
    return instance;
}
bool HexSingleSavesystem::HasGoldNoumber() const { return hasGold(); }
void HexSingleSavesystem::SaveGoldNoumber(int score) { saveGold(score); }
void HexSingleSavesystem::GetGoldNoumber() { getGold(); }

} // namespace Tessaro::Hex
