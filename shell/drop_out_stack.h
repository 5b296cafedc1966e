#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace penny {

// A stack of fixed capacity: a push onto a full stack overwrites the oldest entry. Pop and Peek
// do not check for an empty stack; callers check Count first.
template <class T>
class DropOutStack {
 public:
  // Walks the entries newest first. Yields copies, like GetItem (and so also for T = bool).
  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = T;
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;

    Iterator() = default;
    Iterator(const DropOutStack* stack, std::int32_t index) : stack_(stack), index_(index) {}

    T operator*() const { return stack_->_items[stack_->Slot(index_)]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const = default;

   private:
    const DropOutStack* stack_ = nullptr;
    std::int32_t index_ = 0;
  };

  // A capacity below 1 would divide by zero on every push, so it counts as 1.
  explicit DropOutStack(std::int32_t capacity)
      : _items(static_cast<std::size_t>(capacity < 1 ? 1 : capacity)) {}

  void Push(T item) {
    _count = std::min(_count + 1, capacity());
    _items[static_cast<std::size_t>(_top)] = std::move(item);
    _top = (_top + 1) % capacity();
  }
  T Pop() {
    _count = std::max(_count - 1, 0);
    _top = (_top + capacity() - 1) % capacity();
    return _items[static_cast<std::size_t>(_top)];
  }
  T Peek() const { return _items[static_cast<std::size_t>((_top + capacity() - 1) % capacity())]; }
  std::int32_t Count() const { return _count; }
  // The index-th newest entry.
  T GetItem(std::int32_t index) const {
    if (index < 0 || index >= _count) throw std::out_of_range("Index out of bounds");
    return _items[Slot(index)];
  }
  // Forgets the entries without touching them.
  void Clear() { _count = 0; }

  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, _count); }

 private:
  std::int32_t capacity() const { return static_cast<std::int32_t>(_items.size()); }
  std::size_t Slot(std::int32_t index) const {
    return static_cast<std::size_t>((_top - index - 1 + capacity()) % capacity());
  }

  std::vector<T> _items;
  std::int32_t _top = 0;
  std::int32_t _count = 0;
};

}  // namespace penny
