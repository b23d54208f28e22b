/*
 * Checks that posts reach only the observers of their own name, and that an observer removed in
 * the middle of a post is skipped by that same post.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/notification_center.h"

using eng::NotificationCenter;

TEST(NotificationCenter, PostsReachTheirNameInOrderAndRemovalTakesEffectAtOnce) {
    NotificationCenter& c = NotificationCenter::shared();
    std::vector<std::string> seen;
    // Captured by reference, because the first callback needs an id that is assigned only after
    // that callback is registered.
    int second = 0;
    const int first = c.addObserver("event_come_to_foreground", [&] {
        seen.push_back("first");
        c.removeObserver(second);  // the second no longer hears this post
    });
    second = c.addObserver("event_come_to_foreground", [&] { seen.push_back("second"); });
    const int other = c.addObserver("other", [&] { seen.push_back("other"); });

    c.post("event_come_to_foreground");
    c.post("nobody listens");
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));

    c.removeObserver(first);
    c.removeObserver(other);
    c.post("event_come_to_foreground");
    c.post("other");
    EXPECT_EQ(seen.size(), 1u);
}
