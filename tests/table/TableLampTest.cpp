// Lamp rows, targets and the gearbox, built from scene text by the real loader.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "table/Gearbox.h"
#include "table/TableComponents.h"
#include "table/TableHitSwitch.h"
#include "table/TableHitSwitchGroup.h"
#include "table/TableSwitch.h"
#include "table/TableSwitchGroup.h"

namespace {

// Wraps the given objects, comma-separated JSON, in a scene and returns it started. The caller
// owns the scene and must keep it while using references into it. The registry is static, so the
// component types are registered on the first call and shared by later ones.
std::unique_ptr<engine::Scene> Load(const std::string& objects) {
    static engine::ComponentRegistry registry;
    static bool registered = false;
    if (!registered) {
        RegisterTableComponents(registry);
        registered = true;
    }
    auto scene = engine::SceneLoader::LoadText("{\"objects\": [" + objects + "]}", "test.json", registry);
    scene->Start();
    return scene;
}

// Built with += : GCC 12 warns falsely (-Wrestrict) about literal + std::string.
std::string LampName(int i) {
    std::string name = "l";
    name += std::to_string(i);
    return name;
}

// Row(2) gives an object "row" with the children l0 and l1, each a TableSwitch. The comma goes
// before every child but the first, which keeps the JSON valid; a count of 0 gives an empty list.
std::string Row(int count) {
    std::string children;
    for (int i = 0; i < count; ++i) {
        children += std::string(i ? "," : "") + "{\"name\": \"" + LampName(i) +
                    "\", \"components\": [{\"type\": \"TableSwitch\"}]}";
    }
    return "{\"name\": \"row\", \"components\": [{\"type\": \"TableSwitchGroup\"}], \"children\": [" +
           children + "]}";
}

// Reads the logical states and also expects each lamp's glow to agree with them, so a call checks
// the row even when its result is dropped.
std::vector<bool> States(const TableSwitchGroup& group) {
    std::vector<bool> states;
    for (const TableSwitch* s : group.switches) {
        states.push_back(s->switched);
        EXPECT_EQ(s->glow, s->switched) << "a row shows its logical state after every operation";
    }
    return states;
}

// Writes the lamps directly, not through the group's operations, so a case's starting state does
// not depend on the code it tests. The list must not be longer than the row.
void Set(TableSwitchGroup& group, const std::vector<bool>& states) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        group.switches[i]->SetSwitched(states[i]);
    }
}

// Works only for scenes built with Row, which fixes the name.
TableSwitchGroup& GroupOf(engine::Scene& scene) {
    return scene.FindRequired("row").RequireComponent<TableSwitchGroup>();
}

TEST(TableSwitchGroupTest, CollectsItsLampsInHierarchyOrder) {
    auto scene = Load(Row(5));
    TableSwitchGroup& group = GroupOf(*scene);
    // The size is asserted first because the loop indexes the lamps.
    ASSERT_EQ(group.switches.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(group.switches[i]->GetObject().Name(), LampName(i));
    }
}

// SwitchOn with a bool reports whether the lamp was newly lit: the second call for lamp 1 returns
// false. The row counts as complete only after lamps 0 and 2 are lit too.
TEST(TableSwitchGroupTest, LightsEachLetterOnlyOnce) {
    auto scene = Load(Row(3));
    TableSwitchGroup& group = GroupOf(*scene);
    EXPECT_TRUE(group.SwitchOn(1, true));
    EXPECT_FALSE(group.SwitchOn(1, true));
    EXPECT_FALSE(group.AllSwitchedOn());
    EXPECT_TRUE(group.SwitchOn(0, false));
    EXPECT_TRUE(group.SwitchOn(2, false));
    EXPECT_TRUE(group.AllSwitchedOn());
}

// Each case sets a row, runs one operation and compares the states. Flips rotate the row, the end
// lamp coming back in at the other end. SwitchOn with two ints lights from the first index up to
// but not including the second, darkens the lamps from there on and leaves those below: (1, 3)
// turns 1,0,0,1,1 into 1,1,1,0,0.
TEST(TableSwitchGroupTest, RowOperations) {
    struct Case {
        const char* what;
        std::vector<bool> before;
        void (*op)(TableSwitchGroup&);
        std::vector<bool> after;
    };
    const Case cases[] = {
        {"flip right",
         {true, false, false},
         [](TableSwitchGroup& g) { g.FlipRight(); },
         {false, true, false}},
        {"flip right wraps",
         {false, false, true},
         [](TableSwitchGroup& g) { g.FlipRight(); },
         {true, false, false}},
        {"flip left wraps",
         {true, false, true},
         [](TableSwitchGroup& g) { g.FlipLeft(); },
         {false, true, true}},
        {"flip right then left",
         {true, true, false},
         [](TableSwitchGroup& g) {
             // Goes 1,1,0 to 0,1,1 and back, so the two flips undo each other.
             g.FlipRight();
             g.FlipLeft();
         },
         {true, true, false}},
        {"range 1..3 leaves 0 and clears above",
         {true, false, false, true, true},
         [](TableSwitchGroup& g) { g.SwitchOn(1, 3); },
         {true, true, true, false, false}},
        {"range keeps an unlit lamp below from",
         {false, false, true, true, true},
         [](TableSwitchGroup& g) { g.SwitchOn(1, 3); },
         {false, true, true, false, false}},
        {"all off", {true, true, true}, [](TableSwitchGroup& g) { g.SwitchOff(); }, {false, false, false}},
    };
    for (const Case& c : cases) {
        // A fresh scene per case, sized by its starting states, keeps one case from affecting the
        // next.
        auto scene = Load(Row(static_cast<int>(c.before.size())));
        TableSwitchGroup& group = GroupOf(*scene);
        Set(group, c.before);
        c.op(group);
        EXPECT_EQ(States(group), c.after) << c.what;
    }
}

TEST(TableSwitchGroupTest, BlinkLeavesLogicalStateAlone) {
    auto scene = Load(Row(2));
    TableSwitchGroup& group = GroupOf(*scene);
    group.SwitchOn(0, false);
    // The glow becomes the opposite of the logical state: lit lamp 0 goes dark and unlit lamp 1
    // glows, while switched stays as it was.
    group.Blink();
    EXPECT_FALSE(group.switches[0]->glow);
    EXPECT_TRUE(group.switches[1]->glow);
    EXPECT_TRUE(group.switches[0]->switched);
    EXPECT_FALSE(group.switches[1]->switched);
    group.SetGlowToSwitched();
    // Called for the expectation inside it, that glow and switched agree again.
    States(group);
}

TEST(TableHitSwitchTest, SceneSetsIdentifierAndKick) {
    auto scene = Load(
        "{\"name\": \"bank\", \"components\": [{\"type\": \"TableHitSwitchGroup\"}], \"children\": ["
        "{\"name\": \"a\", \"components\": [{\"type\": \"TableHitSwitch\", \"id\": 4, \"force\": 2.5}]},"
        "{\"name\": \"b\", \"components\": [{\"type\": \"TableHitSwitch\", \"id\": 6}]}]}");
    auto& bank = scene->FindRequired("bank").RequireComponent<TableHitSwitchGroup>();
    ASSERT_EQ(bank.switches.size(), 2u);
    EXPECT_EQ(bank.switches[0]->id, TableHitSwitch::NITROS_O);
    EXPECT_FLOAT_EQ(bank.switches[0]->force, 2.5f);
    EXPECT_EQ(bank.switches[1]->id, TableHitSwitch::EXTRA_BALL);
    // Lighting a target also starts its glow timer at GLOW_TIME; SwitchOff below must clear the
    // timer as well as the state.
    bank.SwitchOn(1, false);
    EXPECT_FLOAT_EQ(bank.switches[1]->glowTimer, TableHitSwitch::GLOW_TIME);
    EXPECT_TRUE(bank.switches[1]->glow);
    bank.SwitchOff();
    EXPECT_FALSE(bank.switches[1]->switched);
    EXPECT_FLOAT_EQ(bank.switches[1]->glowTimer, 0.0f);
}

TEST(GearboxTest, LightsLampsUpToTheGear) {
    std::string lamps;
    for (int i = 5; i >= 1; --i) {  // scene order must not matter: lamps are found by name
        lamps += std::string(i < 5 ? "," : "") + "{\"name\": \"" + std::to_string(i) +
                 "\", \"components\": [{\"type\": \"TableSwitch\"}]}";
    }
    auto scene = Load("{\"name\": \"gearbox\", \"components\": [{\"type\": \"Gearbox\"}], \"children\": [" +
                      lamps + "]}");
    auto& gearbox = scene->FindRequired("gearbox").RequireComponent<Gearbox>();
    // The gears go down as well as up, so lamps must be cleared as well as lit; 0 leaves all dark
    // and 5 lights all.
    for (int g : {3, 0, 5, 1}) {
        gearbox.SetGear(g, false);
        for (int k = 0; k < 5; ++k) {
            // Gear 3 lights indices 0 to 2, which are the lamps named 1 to 3.
            EXPECT_EQ(gearbox.gears[k]->switched, k < g) << "gear " << g << " lamp " << k + 1;
            EXPECT_EQ(gearbox.gears[k]->GetObject().Name(), std::to_string(k + 1));
        }
    }
}

}  // namespace
