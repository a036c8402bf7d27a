#pragma once
#include "engine/Ref.h"

#include <memory>

// A listener kept across frames. When the listener is an engine object (a popup's component),
// it reads empty once that object is destroyed, so a late ad message never reaches a dead popup.
template <typename T>
class WeakListener {
public:
    WeakListener() = default;
    WeakListener(T* listener) : ptr_(listener) {
        if (auto* object = dynamic_cast<engine::Object*>(listener)) life_ = object->life();
    }

    T* get() const { return life_ && !life_->alive ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<engine::Life> life_; // none: a plain object that outlives its requests
};
