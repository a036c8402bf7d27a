#pragma once
#include "engine/Component.h"

#include <stdexcept>

namespace Tessaro::Hex {

class GameBoard;

// A store write that the platform refused.
struct StoreError : std::runtime_error {
    StoreError() : std::runtime_error("Could not store preference value") {}
};

class Savesystem : public engine::Component {
public:
    virtual bool HasSavestate() const = 0;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void ClearSavestate() = 0;
    virtual bool HasGoldNoumber() const = 0;
    virtual void SaveGoldNoumber(int Score) = 0;
    virtual void GetGoldNoumber() = 0;
};

// Saves the board under "Savestate" and the end-of-play score under "goldnumber".
class HexSavesystem : public Savesystem {
public:
    engine::Ref<GameBoard> gameBoard;

    void Start() override;
    bool HasSavestate() const override;
    void Load() override;
    void Save() override;
    void ClearSavestate() override;
    bool HasGoldNoumber() const override;
    void SaveGoldNoumber(int Score) override;
    void GetGoldNoumber() override;
};

// The "goldnumber" operations without a scene.
class HexSingleSavesystem {
public:
    static HexSingleSavesystem& Instance();
    bool HasGoldNoumber() const;
    void SaveGoldNoumber(int Score);
    void GetGoldNoumber();
};

} // namespace Tessaro::Hex
