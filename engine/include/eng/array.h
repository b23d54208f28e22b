// An ordered array that keeps its members alive, for the game's object lists.
#pragma once

#include <algorithm>
#include <vector>

#include "eng/ref.h"

namespace eng {

// Stores its items as Ptr values in a vector, so a slot keeps its item alive, while at() and
// last() hand out raw pointers that keep nothing alive. Items match by address, and one item may
// fill several slots.
template <class T>
class Array : public Ref {
public:
    static Ptr<Array> create() { return Ptr<Array>(new Array); }

    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // Needs 0 <= i < count(); there is no bounds check.
    T* at(int i) const { return items_[static_cast<size_t>(i)].get(); }
    T* last() const { return items_.empty() ? nullptr : items_.back().get(); }

    void add(const Ptr<T>& item) { items_.push_back(item); }
    void add(T* item) { items_.push_back(Ptr<T>(item)); }
    // An i equal to count() appends.
    void insert(int i, T* item) { items_.insert(items_.begin() + i, Ptr<T>(item)); }
    int indexOf(const T* item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<int>(i);
        return -1;
    }
    bool contains(const T* item) const { return indexOf(item) >= 0; }
    // Removes the first occurrence; nothing happens when the item is absent.
    void remove(const T* item) {
        const int i = indexOf(item);
        if (i >= 0) items_.erase(items_.begin() + i);
    }
    // Later items move down one: after removeAt(1), the old item 2 is at index 1, so a forward
    // loop must not advance then.
    void removeAt(int i) { items_.erase(items_.begin() + i); }
    void clear() { items_.clear(); }

    // Adding or removing items during a range-for can invalidate these iterators.
    typename std::vector<Ptr<T>>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<Ptr<T>>::const_iterator end() const { return items_.end(); }

private:
    Array() = default;
    std::vector<Ptr<T>> items_;
};

}  // namespace eng
