#pragma once
#include "Tessaro/Hex/HeldPresses.h"
#include "Tessaro/Hex/MouseInput.h"
#include "Tessaro/Hex/Operations/IOperation.h"
#include "Tessaro/Hex/SelectionHandler.h"

namespace Tessaro::Hex {

// The first operation of a turn: builds the chain while the pointer is held. A press made while
// the board settled is played first, as the finger drew it.
class ProcessInput : public Operations::IOperation {
public:
    ProcessInput(const IGameGrid& grid, ISelection& selection, engine::Camera* camera)
        : mouseInput(camera), selectionHandler(grid, selection) {}
    engine::Sequence Execute() override;

    MouseInput mouseInput;
    SelectionHandler selectionHandler;
    HeldPresses held;
    bool reading = false; // from the start of Execute to its end
};

} // namespace Tessaro::Hex
