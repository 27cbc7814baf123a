/*
 * Small probe components write their callbacks into one shared journal, and the tests compare it
 * with the expected order. A scene is built first, then started, which runs Awake and Start; after
 * that, components added, switched or destroyed report at once. The fixture empties the journal
 * before each test, and the tests clear it again before the step they want to look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectNotFoundError.h"
#include "engine/core/Scene.h"

namespace {

using engine::Component;
using engine::Object;
using engine::Scene;

// Lives outside the scenes because probes still write to it while their scene is being destroyed.
std::vector<std::string> journal;

class Probe : public Component {
public:
    explicit Probe(std::string tagIn, int orderIn = 0) : tag(std::move(tagIn)), order(orderIn) {}
    int ExecutionOrder() const override { return order; }
    void Awake() override { journal.push_back("awake " + tag); }
    void Start() override { journal.push_back("start " + tag); }
    void OnDestroy() override { journal.push_back("destroy " + tag); }
    void OnActiveChanged(bool active) override { journal.push_back(tag + (active ? " on" : " off")); }

    std::string tag;
    int order;
};

class Controller : public Probe {
public:
    // Lower orders run first: -100 puts it ahead of the probes with the default 0, wherever it
    // stands in the scene.
    Controller() : Probe("controller", -100) {}
};

// Adds a child component from its own Start, as elements that spawn helpers do.
class Spawner : public Probe {
public:
    Spawner() : Probe("spawner") {}
    void Start() override {
        // Runs first so that the spawner's own entry comes before those of the component it adds.
        Probe::Start();
        GetObject().AddComponent<Probe>("spawned");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(LifecycleTest, AllAwakeBeforeAnyStartControllerFirst) {
    Scene scene;
    Object& a = scene.CreateObject("a");
    a.AddComponent<Probe>("ball");
    a.CreateChild("b").AddComponent<Probe>("hand");
    scene.CreateObject("game").AddComponent<Controller>();
    EXPECT_TRUE(journal.empty()) << "nothing runs before the scene starts";

    scene.Start();
    // The controller was created last and still leads both rounds. Probes of equal order keep the
    // order of the tree.
    const std::vector<std::string> expected = {"awake controller", "awake ball", "awake hand",
                                               "start controller", "start ball", "start hand"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, LateComponentsRunAtOnceAndDestroyRunsOnce) {
    {
        Scene scene;
        Object& a = scene.CreateObject("a");
        a.AddComponent<Spawner>();
        Object& b = scene.CreateObject("b");
        b.CreateChild("c").AddComponent<Probe>("c");
        scene.Start();
        // The spawner and the component it added while the scene was starting.
        EXPECT_EQ(a.Components().size(), 2u);

        journal.clear();
        a.AddComponent<Probe>("late");
        EXPECT_EQ(journal, (std::vector<std::string>{"awake late", "start late"}));

        journal.clear();
        scene.Destroy(b);
        // Destroying an object takes its subtree along: b has no component itself, so the one
        // entry comes from its child.
        EXPECT_EQ(journal, (std::vector<std::string>{"destroy c"}));
        EXPECT_EQ(scene.FindOptional("b"), nullptr);
        journal.clear();
    }
    // The scene's end destroys what is left, in the order it was added. The probe c is absent
    // because it was already destroyed with b.
    EXPECT_EQ(journal, (std::vector<std::string>{"destroy spawner", "destroy spawned", "destroy late"}));
}

TEST_F(LifecycleTest, ActiveChangesReachTheSubtree) {
    Scene scene;
    Object& a = scene.CreateObject("a");
    a.AddComponent<Probe>("a");
    Object& b = a.CreateChild("b");
    b.AddComponent<Probe>("b");
    Object& c = a.CreateChild("c");
    c.AddComponent<Probe>("c");
    c.SetActive(false);  // before Awake: no event
    scene.Start();
    journal.clear();

    a.SetActive(false);
    a.SetActive(false);
    a.SetActive(true);
    // The repeated switch-off changes nothing and gives no event. The object c is missing because
    // its own flag is off, so it stays inactive whatever its parent does.
    EXPECT_EQ(journal, (std::vector<std::string>{"a off", "b off", "a on", "b on"}));
}

TEST_F(LifecycleTest, ComponentsByTypeInHierarchyOrder) {
    Scene scene;
    Object& group = scene.CreateObject("group");
    Object& first = group.CreateChild("0");
    Object& second = group.CreateChild("1");
    Object& nested = first.CreateChild("inner");
    Probe& p0 = first.AddComponent<Probe>("0");
    Probe& pInner = nested.AddComponent<Probe>("inner");
    Probe& p1 = second.AddComponent<Probe>("1");
    Controller& controller = group.AddComponent<Controller>();

    EXPECT_EQ(group.GetComponentOptional<Probe>(), &controller);
    EXPECT_EQ(first.GetComponentOptional<Controller>(), nullptr);
    EXPECT_EQ(first.GetComponentInChildren<Probe>(), &p0);
    // The order is that of the tree and not of creation: the controller was added last but sits on
    // the group itself, and "inner" comes before its parent's sibling.
    EXPECT_EQ(group.GetComponentsInChildren<Probe>(), (std::vector<Probe*>{&controller, &p0, &pInner, &p1}));
    first.SetActive(false);
    // Without inactive objects the whole branch under "0" drops out, including "inner", whose own
    // flag is still on.
    EXPECT_EQ(group.GetComponentsInChildren<Probe>(false), (std::vector<Probe*>{&controller, &p1}));
    EXPECT_EQ(scene.FindComponent<Controller>(), &controller);
    EXPECT_EQ(&second.RequireComponent<Probe>(), &p1);
    try {
        second.RequireComponent<Controller>();
        ADD_FAILURE();
    } catch (const engine::ObjectNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find("/group/1"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Controller"), std::string::npos) << error.what();
    }
}

}  // namespace
