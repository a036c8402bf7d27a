#pragma once
#include "engine/Component.h"

namespace engine {

// Keeps the interface below its object inside the object's rect: drawn and touched only there.
class RectMask2D : public Component {};

} // namespace engine
