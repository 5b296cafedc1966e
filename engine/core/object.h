#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// Shared between an object and every reference to it, so a reference can tell that its
// target is gone without touching freed memory.
struct LifeToken {
  bool alive = true;
};

class Runtime;

// Base of scene objects and components: anything a reference may point at.
class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { token_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  friend class Runtime;
  // Called when the object is destroyed; its memory may live a little longer.
  void MarkDead() { token_->alive = false; }

  std::shared_ptr<LifeToken> token_;
};

// A weak reference to an Object: reads as null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), token_(target ? target->lifeToken() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
