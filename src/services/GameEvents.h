#pragma once
#include "engine/Event.h"

namespace Tessaro::Hex::Events {

enum class SFXEventType { Select = 0, Pop = 1, Merge = 2 };
enum class UIEventType { GameOver = 0, GameWin = 1, GameStart = 2 };
// What a sound grows with: the chain's length as a tile joins it, the level a merge made.
struct ChainSound {
    enum class Kind { Joined, Made } kind = Kind::Joined;
    int value = 0;
};

// One static channel per event type. Subscribers add themselves when their screen
// becomes active and remove themselves when it becomes inactive.
template <typename T>
class GameEvents {
public:
    static engine::Event<T> OnTrigger; // in GameEvents.cpp, with its reset
    static void Trigger(T eventType) { OnTrigger.Invoke(eventType); }
    static void Reset() { OnTrigger.Clear(); } // no subscribers, as at program start (tests)
};
extern template class GameEvents<SFXEventType>;
extern template class GameEvents<UIEventType>;
extern template class GameEvents<ChainSound>;

} // namespace Tessaro::Hex::Events
