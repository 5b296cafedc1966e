#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// The empty argument record of notices that carry no data.
struct EventArgs {};

// A multicast list of handlers, called synchronously in registration order. Handlers are
// added and removed by reference (object and member function, or the id Add returns); one
// added twice is called twice and must be removed twice. Adding or removing while the notice
// is being raised is safe: a removed handler is not called again, an added one is called from
// the next raise on.
template <class... Args>
class Notice {
 public:
  using HandlerId = std::uint64_t;

  template <class T>
  void Add(T* object, void (T::*method)(Args...)) {
    entries_.push_back(Entry{nextId_++, object, MemberKey(method),
                             [object, method](Args... args) { (object->*method)(args...); }, true});
  }
  // Removes the most recent registration of this object and method, if any.
  template <class T>
  void Remove(T* object, void (T::*method)(Args...)) {
    const auto key = MemberKey(method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->live && it->object == object && it->method == key) {
        Drop(*it);
        return;
      }
  }
  HandlerId Add(std::function<void(Args...)> handler) {
    entries_.push_back(Entry{nextId_, nullptr, {}, std::move(handler), true});
    return nextId_++;
  }
  void Remove(HandlerId id) {
    for (Entry& e : entries_)
      if (e.live && e.id == id) {
        Drop(e);
        return;
      }
  }

  void Raise(Args... args) {
    ++raising_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (entries_[i].live) {
        auto call = entries_[i].call;  // the entry may be dropped while it runs
        call(args...);
      }
    if (--raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }

  std::size_t handlerCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.live ? 1 : 0;
    return n;
  }
  void Clear() {
    for (Entry& e : entries_) e.live = false;
    if (raising_ == 0) entries_.clear();
  }

 private:
  using Key = std::vector<unsigned char>;
  struct Entry {
    HandlerId id;
    const void* object;
    Key method;
    std::function<void(Args...)> call;
    bool live;
  };

  // Member function pointers have no ordering or hash; compare their bytes.
  template <class M>
  static Key MemberKey(M method) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
    return Key(bytes, bytes + sizeof(M));
  }
  void Drop(Entry& e) {
    e.live = false;
    if (raising_ == 0) std::erase_if(entries_, [](const Entry& x) { return !x.live; });
  }

  std::vector<Entry> entries_;
  HandlerId nextId_ = 1;
  int raising_ = 0;
};

}  // namespace engine
