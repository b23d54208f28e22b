/*
 * Checks how a slot number and a key name become one settings key. Slots 1 to 4 put A, B, C or M
 * in front, and a number outside 1 to the caller's last slot gives no key. The second test takes
 * the number from the stored currentSlot instead.
 */
#include <gtest/gtest.h>

#include "app/slot_keys.h"
#include "app_fixture.h"

namespace {

const char* const kNone = "<none>";

// Turns an empty optional into kNone, so that a missing key can be compared and printed like a
// real one.
std::string show(const std::optional<std::string>& key) { return key ? *key : kNone; }

}  // namespace

TEST(SlotKey, LetterPerSlotAndNoKeyOutsideTheCallersRange) {
    struct Case {
        int slot;
        int lastSlot;
        const char* key;
    };
    const Case cases[] = {
        {1, kSlotsWithM, "AtempLifes"},  {2, kSlotsWithM, "BtempLifes"}, {3, kSlotsWithM, "CtempLifes"},
        {4, kSlotsWithM, "MtempLifes"},  {0, kSlotsWithM, kNone},        {5, kSlotsWithM, kNone},
        {-1, kSlotsWithM, kNone},        {1, kPlayerSlots, "AtempLifes"}, {3, kPlayerSlots, "CtempLifes"},
        {4, kPlayerSlots, kNone},        {0, kPlayerSlots, kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(slotKeyFor(c.slot, "tempLifes", c.lastSlot)), c.key) << "slot " << c.slot << " of " << c.lastSlot;
}

TEST_F(AppTest, SlotKeyReadsTheSlotInUse) {
    struct Case {
        int currentSlot;  // 0: never written
        const char* key;
        const char* playerKey;
    };
    const Case cases[] = {
        {0, kNone, kNone}, {1, "AGoldtoepfe", "AGoldtoepfe"}, {3, "CGoldtoepfe", "CGoldtoepfe"},
        {4, "MGoldtoepfe", kNone}, {7, kNone, kNone},
    };
    for (const Case& c : cases) {
        // The case with 0 must stay first: later rounds leave currentSlot written.
        if (c.currentSlot) eng::Settings::shared().setInt("currentSlot", c.currentSlot);
        EXPECT_EQ(show(slotKey("Goldtoepfe")), c.key) << c.currentSlot;
        EXPECT_EQ(show(slotKey("Goldtoepfe", kPlayerSlots)), c.playerKey) << c.currentSlot;
    }
}
