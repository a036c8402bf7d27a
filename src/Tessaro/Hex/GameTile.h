#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Physics2D.h"

namespace Tessaro::Hex {

class ICanLevelUp;
class ICanMoveTo;

// One tile on the board. Popping takes it off the board at once; its object goes a second later.
class GameTile : public engine::Component {
public:
    engine::Ref<engine::Collider2D> inputCollider; // disabled: invisible to every lookup
    engine::Event<GameTile*> OnTileDestroyed;      // raised once, when the tile pops
    engine::Event<bool> OnSetIconVisible;
    engine::Event<bool> OnClickChanged;            // raised by SetClick when the lock changes
    engine::Event<> OnTouchRefused;                // the finger reached it and the chain cannot take it
    engine::Event<bool> OnTouchHeld;               // a press drawn while the board settles went over it (true) or is done with
    bool bClick = true; // false: locked (guide boards); written through SetClick, so the look follows

    virtual bool IsDestroyed() const { return isDestroyed_; }
    virtual bool bshowPpcIcon() const { return showPpcIcon_; }
    virtual void EnableCollider();
    virtual void DisableCollider();
    virtual void SetIconVisible(bool bshow);
    void SetClick(bool click);
    // Returns whether the tile carried the ppc icon.
    virtual bool Pop();

    // The tile's level and motion, when it has them; looked up once, as a turn asks often.
    ICanLevelUp* Leveled();
    ICanMoveTo* Mover();

protected:
    // A kind that knows its facets says so when made, sparing the casts.
    void SetFacets(ICanLevelUp* leveled, ICanMoveTo* mover) {
        leveled_ = leveled;
        mover_ = mover;
        facetsFound_ = true;
    }

private:
    void findFacets();

    bool isDestroyed_ = false;
    bool showPpcIcon_ = false;
    bool facetsFound_ = false;
    ICanLevelUp* leveled_ = nullptr;
    ICanMoveTo* mover_ = nullptr;
};

} // namespace Tessaro::Hex
