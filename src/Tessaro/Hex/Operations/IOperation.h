#pragma once
#include "engine/Sequence.h"

#include <memory>
#include <vector>

namespace Tessaro::Hex::Operations {

class IOperation {
public:
    virtual ~IOperation() = default;
    virtual engine::Sequence Execute() = 0;
};

// One turn: every operation in order, each to completion. The queue is kept for the next turn.
class OperationQueue {
public:
    void Clear() { queue.clear(); }
    void Add(std::unique_ptr<IOperation> operation) { queue.push_back(std::move(operation)); }
    engine::Sequence Execute();

    std::vector<std::unique_ptr<IOperation>> queue;
};

} // namespace Tessaro::Hex::Operations
