// TTextLru: a bounded map from text to a value that forgets the least recently used entry
// first. Lookups take a view and allocate nothing.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zorva::qt {

template <typename Value>
class TTextLru {
 public:
  explicit TTextLru(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}
  TTextLru(const TTextLru&) = delete;
  TTextLru& operator=(const TTextLru&) = delete;

  // The value stored for key, now the most recently used; null when there is none.
  Value* Find(std::u16string_view key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  // Stores value for a key that Find did not find, dropping the least recently used entry
  // when full.
  Value& Insert(std::u16string_view key, Value value) {
    if (order_.size() >= capacity_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(std::u16string(key), std::move(value));
    index_.emplace(order_.front().first, order_.begin());
    return order_.front().second;
  }
  size_t size() const { return order_.size(); }

 private:
  using TEntry = std::pair<std::u16string, Value>;

  size_t capacity_;
  std::list<TEntry> order_;  // most recently used first; the keys the index views
  std::unordered_map<std::u16string_view, typename std::list<TEntry>::iterator> index_;
};

}  // namespace zorva::qt
