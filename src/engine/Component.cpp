/*
 * Ties a component to its object and to World: enabling runs the hooks here, while sequences are
 * handed to World with this component as their owner.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <typeinfo>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // World is told of each change, even on an inactive object, where the hooks below don't run.
    World::EnabledChanged(this);
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    // The flag pairs the hooks: OnEnable can't run twice in a row, nor OnDisable without an
    // OnEnable before it.
    if (enabled && !onEnableCalled_) {
        onEnableCalled_ = true;
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

int Component::StartSequence(Sequence sequence) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning(std::string("Component cannot start a sequence on the inactive object \"") +
                     (gameObject_ ? gameObject_->Path() : std::string("?")) + "\"");
        // 0 stands for no sequence started.
        return 0;
    }
    return World::StartSequence(this, std::move(sequence));
}

void Component::StopSequence(int id) { World::StopSequence(this, id); }
void Component::StopAllSequences() { World::StopSequences(this); }

} // namespace engine
