/*
 * Keeps named observers in the order they were added and calls the ones whose name equals the
 * posted one. The id handed out by addObserver is what removeObserver needs later; an unknown id
 * removes nothing.
 */
#include "eng/notification_center.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

int NotificationCenter::addObserver(const std::string& name, Observer observer) {
    entries_.push_back({nextId_, name, std::move(observer)});
    return nextId_++;
}

void NotificationCenter::removeObserver(int id) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
                   entries_.end());
}

void NotificationCenter::post(const std::string& name) {
    // A copy, so an observer may add or remove observers.
    const std::vector<Entry> now = entries_;
    for (const Entry& e : now) {
        if (e.name != name) continue;
        // An earlier observer in this same post may have removed this one, so the live list is
        // asked again just before each call. Observers added during the post are not in the copy
        // and wait for the next one.
        const bool stillThere =
            std::any_of(entries_.begin(), entries_.end(), [&](const Entry& live) { return live.id == e.id; });
        if (stillThere) e.observer();
    }
}

}  // namespace eng
