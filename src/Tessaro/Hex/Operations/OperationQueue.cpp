/*
 * Awaits each queued operation in turn; an empty queue finishes at once.
 */
#include "Tessaro/Hex/Operations/IOperation.h"

namespace Tessaro::Hex::Operations {

engine::Sequence OperationQueue::Execute() {
    for (size_t i = 0; i < queue.size(); ++i) co_await queue[i]->Execute();
}

} // namespace Tessaro::Hex::Operations
