// Named notices posted by the engine to whoever listens, such as
// "event_come_to_foreground" after the GL context was made anew.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class NotificationCenter {
public:
    static NotificationCenter& shared();

    using Observer = std::function<void()>;
    // Returns an id for removeObserver.
    int addObserver(const std::string& name, Observer observer);
    void removeObserver(int id);
    // Calls the observers of `name` in the order they were added; those
    // added or removed meanwhile take part from the next post.
    void post(const std::string& name);

private:
    struct Entry {
        int id;
        std::string name;
        Observer observer;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace eng
