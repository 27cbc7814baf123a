/*
 * Checks the object tree: lookup by path, the errors of failed lookups, transforms passed down
 * from parents, and layer and active flags. Each test builds its own small tree, so changes to
 * poses, parents or flags do not reach the others. Lookups come in two forms, one giving null for
 * a missing object and one throwing an error that carries the full path.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ObjectNotFoundError.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace {

using engine::Object;
using engine::Scene;
using engine::Vector3;

// A small table-like tree:  /table/{ball, hand1Axis/hand1, sounds2D/goSpeaker}, /Screen Camera
struct Tree {
    // Has to stay the first member: the references below are initialized in the order of
    // declaration, each from the scene or from a parent above it.
    Scene scene;
    Object& table = scene.CreateObject("table");
    Object& ball = table.CreateChild("ball");
    Object& axis = table.CreateChild("hand1Axis");
    Object& hand = axis.CreateChild("hand1");
    Object& sounds = table.CreateChild("sounds2D");
    Object& go = sounds.CreateChild("goSpeaker");
    Object& screenCamera = scene.CreateObject("Screen Camera");
};

TEST(ObjectTest, FindsByRelativeAndRootPaths) {
    Tree t;
    struct Case {
        const Object* from;
        const char* path;
        const Object* expected;
    };
    // A leading slash starts at the scene's root whatever object is asked; other paths start at
    // the object itself, and an empty one gives that object. Names are matched one level at a
    // time, without a search further down.
    const Case cases[] = {
        {&t.table, "ball", &t.ball},
        {&t.table, "hand1Axis/hand1", &t.hand},
        {&t.table, "sounds2D/goSpeaker", &t.go},
        {&t.table, "/Screen Camera", &t.screenCamera},
        {&t.hand, "/table/ball", &t.ball},
        {&t.table, "", &t.table},
        {&t.table, "missing", nullptr},
        {&t.table, "hand1Axis/missing", nullptr},
        {&t.table, "hand1", nullptr},  // grandchildren need the full path
        {&t.table, "Screen Camera", nullptr},
        {&t.scene.Root(), "table/ball", &t.ball},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from->FindOptional(c.path), c.expected) << c.from->Path() << " -> " << c.path;
    }
    EXPECT_EQ(t.scene.FindOptional("/table/hand1Axis/hand1"), &t.hand);
    EXPECT_EQ(t.scene.FindOptional("table/hand1Axis"), &t.axis);
    EXPECT_EQ(t.hand.Path(), "/table/hand1Axis/hand1");
    EXPECT_EQ(t.scene.Root().Path(), "/");
}

TEST(ObjectTest, RequiredLookupNamesTheMissingPath) {
    Tree t;
    EXPECT_EQ(&t.table.FindRequired("hand1Axis/hand1"), &t.hand);
    struct Case {
        const Object* from;
        const char* path;
        const char* reported;
    };
    // The reported path is absolute even when the request was relative: the object's own path is
    // put in front, while a request from the root gets just the slash.
    const Case cases[] = {
        {&t.table, "hand1Axis/hand9", "/table/hand1Axis/hand9"},
        {&t.table, "/Missing Camera", "/Missing Camera"},
        {&t.scene.Root(), "nothing", "/nothing"},
    };
    for (const Case& c : cases) {
        try {
            c.from->FindRequired(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const engine::ObjectNotFoundError& error) {
            EXPECT_EQ(error.Path(), c.reported);
            EXPECT_NE(std::string(error.what()).find(c.reported), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(t.scene.FindRequired("/table/nope"), engine::ObjectNotFoundError);
}

TEST(ObjectTest, WorldTransformsFollowTheParents) {
    Tree t;
    t.table.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
    t.table.GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0));
    t.axis.GetTransform().SetLocalPosition(Vector3(0, 0, 2));
    t.axis.GetTransform().SetLocalScale(Vector3(2));
    t.hand.GetTransform().SetLocalPosition(Vector3(0, 0, 1));

    // Traced outwards from the hand: 1 along z, doubled by the axis's scale to 2, plus the axis's
    // offset of 2 gives 4. The table's quarter turn takes this to x, and its position adds 1 to y.
    const Vector3 p = t.hand.GetTransform().Position();  // table turns +z to +x
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(t.hand.GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.hand.GetTransform().EulerAngles().y, 90.0f, 1e-3f);

    // Setting a world pose gives it back; local follows.
    t.hand.GetTransform().SetPosition(Vector3(1, 2, 3));
    const Vector3 q = t.hand.GetTransform().Position();
    EXPECT_NEAR(glm::length(q - Vector3(1, 2, 3)), 0.0f, 1e-5f);
    // The axis is turned, scaled and moved by its parents, so the stored local position must be
    // the world point taken back through all of that.
    const Vector3 local = t.axis.GetTransform().InverseTransformPoint(Vector3(1, 2, 3));
    EXPECT_NEAR(glm::length(local - t.hand.GetTransform().LocalPosition()), 0.0f, 1e-5f);

    // Re-parenting keeps the world pose.
    t.hand.SetParent(t.scene.Root());
    EXPECT_NEAR(glm::length(t.hand.GetTransform().Position() - Vector3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(t.scene.FindOptional("/hand1"), &t.hand);
    // The ball is the table's child, so this would close a loop in the tree; it is refused with an
    // exception.
    EXPECT_THROW(t.table.SetParent(t.ball), std::invalid_argument);
}

TEST(ObjectTest, LayersAndActiveFlags) {
    Tree t;
    // 31 is the highest layer accepted; the numbers just outside 0 to 31 throw.
    t.ball.SetLayer(31);
    EXPECT_EQ(t.ball.Layer(), 31);
    EXPECT_THROW(t.ball.SetLayer(32), std::out_of_range);
    EXPECT_THROW(t.ball.SetLayer(-1), std::out_of_range);

    t.table.SetActive(false);
    // Switching off the table makes its descendants inactive but leaves their own flags alone, so
    // they can come back as they were.
    EXPECT_FALSE(t.hand.ActiveInHierarchy());
    EXPECT_TRUE(t.hand.ActiveSelf());
    EXPECT_TRUE(t.screenCamera.ActiveInHierarchy());
}

}  // namespace
