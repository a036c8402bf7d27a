#pragma once
#include <memory>
#include <type_traits>

namespace engine {

// Every object and component shares a small life record with the references to it.
struct Life {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }
    const std::shared_ptr<Life>& life() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

// A non-owning handle that reads empty once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.get()->life() : nullptr) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

} // namespace engine
