#include "services/GameEvents.h"

#include "engine/ProcessReset.h"

namespace Tessaro::Hex::Events {
template <typename T>
engine::Event<T> GameEvents<T>::OnTrigger;
template class GameEvents<SFXEventType>;
template class GameEvents<UIEventType>;
template class GameEvents<ChainSound>;
} // namespace Tessaro::Hex::Events

namespace {
using namespace Tessaro::Hex::Events;
const engine::ProcessReset resetAtStart(engine::ProcessReset::kPuzzle + 2, [] {
    GameEvents<SFXEventType>::Reset();
    GameEvents<UIEventType>::Reset();
    GameEvents<ChainSound>::Reset();
});
} // namespace
