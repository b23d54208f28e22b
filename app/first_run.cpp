/*
 * Describes the initial saved state as a list of steps and then plays the list into the settings
 * store. buildSteps() puts the whole first run in order, using appendSlotSteps() and goldPotStep()
 * for the parts that belong to a slot. Erasing a slot reuses those same two helpers, so a slot
 * value added there reaches both a fresh install and an erased slot. write() is the one place that
 * touches the store or calls Java for a step, and it leaves the flush to its caller.
 */
#include "app/first_run.h"

#include <string>
#include <vector>

#include "app/bridge.h"
#include "app/slot_keys.h"
#include "eng/settings.h"

namespace {

// One entry of the list. The kind decides which value field write() reads; the others keep their
// defaults and are ignored.
struct FirstRunStep {
    enum Kind { Int, Bool, String, AskLanguage };
    Kind kind;
    std::string key;  // empty for AskLanguage
    int intValue = 0;
    bool boolValue = false;
    std::string stringValue;
};

FirstRunStep intStep(std::string key, int v) { return {FirstRunStep::Int, std::move(key), v, false, {}}; }
FirstRunStep boolStep(std::string key, bool v) { return {FirstRunStep::Bool, std::move(key), 0, v, {}}; }
FirstRunStep stringStep(std::string key, std::string v) {
    return {FirstRunStep::String, std::move(key), 0, false, std::move(v)};
}

// The result of slotKeyFor() is dereferenced unchecked, so the slot must be one that has a key:
// the loops here stay within 1 to kSlotsWithM, and writeSlotFirstValues() tests its argument
// first.
std::string inSlot(int slot, const char* name) { return *slotKeyFor(slot, name); }

// A slot's own values, lives to the end story (the gold-pot string and the
// map pages come later in the first run).
void appendSlotSteps(std::vector<FirstRunStep>& s, int slot) {
    const bool m = slot == kSlotsWithM;
    s.push_back(intStep(inSlot(slot, "tempLifes"), 5));
    // The unused slot M reads as started, so nothing offers it as new.
    s.push_back(intStep(inSlot(slot, "tempPoints"), m ? 1 : 0));
    s.push_back(intStep(inSlot(slot, "tempCoins"), 0));
    s.push_back(intStep(inSlot(slot, "tempLevel"), 1));
    s.push_back(intStep(inSlot(slot, "tempCheck"), 0));
    s.push_back(intStep(inSlot(slot, "tempState"), 2));
    s.push_back(intStep(inSlot(slot, "tempAllGold"), 0));
    s.push_back(intStep(inSlot(slot, "tempZapfen"), 5));
    s.push_back(boolStep(inSlot(slot, "tempTopfA"), false));
    s.push_back(boolStep(inSlot(slot, "tempTopfB"), false));
    s.push_back(boolStep(inSlot(slot, "tempTopfC"), false));
    // Slot M gets neither of these two keys, so code that reads them there sees its own default.
    if (!m) {
        s.push_back(intStep(inSlot(slot, "tempTutorial"), 0));
        s.push_back(boolStep(inSlot(slot, "endStory"), false));
    }
}

// 66 characters let a level number serve directly as the index: level 64 sits at index 64, with
// one spare after it.
FirstRunStep goldPotStep(int slot) { return stringStep(inSlot(slot, "Goldtoepfe"), std::string(kGoldPotStringLength, '0')); }

std::vector<FirstRunStep> buildSteps() {
    std::vector<FirstRunStep> s;
    // This is the guard that writeFirstRunValues() tests; any value but 0 makes later launches
    // skip the whole list.
    s.push_back(intStep("VersionA", 1));

    s.push_back(boolStep("realStart", true));
    s.push_back(stringStep("getCurrentVersion", "5"));
    s.push_back(stringStep("currentVersion", "5"));
    s.push_back(boolStep("Sound", true));
    s.push_back(boolStep("Music", true));
    s.push_back(boolStep("lvlEightRate", false));
    s.push_back(boolStep("lvlTwentyFourRate", false));
    s.push_back(boolStep("Tutorial", false));
    s.push_back(intStep("facebooklike", 0));

    // The lifetime counters that the leaderboards and achievements read. The "Goldtoepfe" here is
    // a global number, unlike the string each slot keeps under its own key.
    for (const char* counter : {"Points", "Coins", "Levels", "Kills", "Steine", "Items", "Goldtoepfe", "playedTime"})
        s.push_back(intStep(counter, 0));

    for (int slot = 1; slot <= kSlotsWithM; ++slot) appendSlotSteps(s, slot);

    s.push_back(intStep("currentSlot", 1));
    s.push_back(intStep("currentLevel", 1));
    s.push_back(intStep("performanceLevel", 3));

    // Kept out of appendSlotSteps() on purpose of scope: a step placed there would also be reset
    // when a slot is erased.
    for (int slot = 1; slot <= kSlotsWithM; ++slot) {
        s.push_back(intStep(inSlot(slot, "WorldState"), 1));
        s.push_back(intStep(inSlot(slot, "LevelState"), 1));
    }

    s.push_back(boolStep("SlotStart", false));

    for (int slot = 1; slot <= kSlotsWithM; ++slot) s.push_back(goldPotStep(slot));

    // No step writes "Language" itself. While that setting is missing, currentLanguage() falls
    // back to French.
    s.push_back({FirstRunStep::AskLanguage, {}, 0, false, {}});

    s.push_back(intStep("SuccessLevelZwei", 0));
    s.push_back(intStep("SuccessLevelActive", 1));
    return s;
}

const std::vector<FirstRunStep>& firstRunSteps() {
    // Built at the first call and then kept, so the list is put together at most once per run.
    static const std::vector<FirstRunStep> steps = buildSteps();
    return steps;
}

void write(const std::vector<FirstRunStep>& steps) {
    eng::Settings& settings = eng::Settings::shared();
    for (const FirstRunStep& step : steps) {
        switch (step.kind) {
            case FirstRunStep::Int: settings.setInt(step.key, step.intValue); break;
            case FirstRunStep::Bool: settings.setBool(step.key, step.boolValue); break;
            case FirstRunStep::String: settings.setString(step.key, step.stringValue); break;
            // The answer comes later through the language entry.
            case FirstRunStep::AskLanguage: setLanguageJNI(); break;
        }
    }
}

}  // namespace

void writeFirstRunValues() {
    eng::Settings& settings = eng::Settings::shared();
    if (settings.getInt("VersionA", 0) != 0) return;
    write(firstRunSteps());
    settings.flush();
}

void writeSlotFirstValues(int slot) {
    // Slots without a letter among the player slots are ignored, before inSlot() would need a key
    // for them.
    if (!slotLetter(slot, kPlayerSlots)) return;
    std::vector<FirstRunStep> steps;
    appendSlotSteps(steps, slot);
    steps.push_back(goldPotStep(slot));
    write(steps);
}
