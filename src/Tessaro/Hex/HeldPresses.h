#pragma once
#include "Tessaro/Hex/MouseInput.h"
#include "engine/Math.h"

#include <deque>
#include <vector>

namespace Tessaro::Hex {

class GameTile;

// Presses made while the board settles, with the tiles the finger went over, kept in order
// until the turn can read them. A quick player draws the next chain before the last one's
// tiles have landed; the chain is played when the turn is ready, or refused when a tile it
// went over has moved, changed or gone since.
class HeldPresses {
public:
    struct Touch {
        engine::Ref<GameTile> tile;
        engine::Vec3 position; // where the tile stood when the finger reached it
        int level = -1;
    };
    struct Press {
        std::vector<Touch> touches; // in the order the finger reached them, no repeats in a row
        bool released = false;
    };

    // One frame of the pointer while the turn does not read it. `boardOpen`: the board
    // would select a touched tile once the turn reads again.
    void Watch(const MouseInput& input, bool boardOpen);
    bool Any() const { return !presses_.empty(); }
    // The oldest press, taken off the list; one still held goes on as a live press.
    Press TakeOldest();
    void Clear();
    // Every tile the press went over still stands where, and as, the finger found it.
    static bool StillStands(const Press& press);
    // Tells every tile of a refused press that is still on the board.
    static void Refuse(const Press& press);

private:
    std::deque<Press> presses_;
    bool tracking_ = false; // the newest press is still down
};

} // namespace Tessaro::Hex
