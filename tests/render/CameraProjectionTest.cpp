// The camera's conversions between screen, viewport and world points (the HUD lays out and ray-casts
// with them); no rendering, so no GL context is needed.

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/MeshBuilder.h"
#include "engine/scene/MeshFilter.h"

using namespace engine;

namespace {

// Compares each component on its own within 0.001, an absolute tolerance suited to the small
// coordinates used here. The label tells the calls apart when one fails.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-3f)))
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// The unturned camera at (1, 2, 3) looks along +z, so a point 10 ahead has z = 13. One camera
// serves all cases, which means its conversions must follow the screen size and projection set
// last, not those at Start.
TEST(CameraProjection, ViewportCornersScreenPointsAndRays) {
    Scene scene;
    Object& object = scene.CreateObject("camera");
    object.GetTransform().SetPosition({1, 2, 3});
    Camera& camera = object.AddComponent<Camera>();
    scene.Start();
    struct Case {
        int width, height;
        bool orthographic;
    } cases[] = {{1920, 1080, false}, {1440, 1080, false}, {1080, 1920, true}};
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        camera.orthographic = c.orthographic;
        camera.orthographicSize = 2;
        camera.fieldOfView = 60;
        // The field of view is vertical: at 60 degrees and distance 10 half the height is 10 *
        // tan(30) = 5.77, and at 1920 by 1080 half the width is 10.26. In the orthographic case
        // distance does not matter: the half height is 2 and the half width 2 * 1080 / 1920 =
        // 1.125.
        float halfHeight = c.orthographic ? 2 : 10 * std::tan(glm::radians(30.0f));
        float halfWidth = halfHeight * static_cast<float>(c.width) / static_cast<float>(c.height);
        ExpectNear(camera.ViewportToWorldPoint({0, 0, 10}), {1 - halfWidth, 2 - halfHeight, 13},
                   "lower left");
        ExpectNear(camera.ViewportToWorldPoint({1, 1, 10}), {1 + halfWidth, 2 + halfHeight, 13},
                   "upper right");
        ExpectNear(camera.ScreenToWorldPoint(
                       {static_cast<float>(c.width) * 0.5f, static_cast<float>(c.height) * 0.5f, 4}),
                   {1, 2, 7}, "centre");
        // Off centre on both axes, so a swapped or mirrored axis would show. Its depth is 8 - 3 =
        // 5, and passing that depth back in is what makes the round trip possible.
        Vector3 world(1.5f, 2.25f, 8);
        Vector3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, 5, 1e-4) << "z is the distance ahead";
        ExpectNear(camera.ScreenToWorldPoint(screen), world, "round trip");
        Vector3 origin, direction;
        camera.ScreenPointToRay({static_cast<float>(c.width) * 0.5f, static_cast<float>(c.height) * 0.5f},
                                origin, direction);
        ExpectNear(direction, {0, 0, 1}, "the centre ray looks ahead");
        // The ray starts on the near plane, not at the camera, so distances measured along it are
        // shorter by nearClipPlane.
        ExpectNear(origin, {1, 2, 3 + camera.nearClipPlane}, "from the near plane");
    }
}

TEST(CameraProjection, TurnedCameraLooksAlongItsForward) {
    Scene scene;
    Object& object = scene.CreateObject("camera");
    // A positive pitch turns forward from +z to -y and up from +y to +z, which the two checks
    // below confirm.
    object.GetTransform().SetEulerAngles({90, 0, 0});  // pitched to look straight down
    Camera& camera = object.AddComponent<Camera>();
    scene.Start();
    Screen::SetSize(800, 800);
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 10}), {0, -10, 0}, "ahead is down");
    Vector3 top = camera.ViewportToWorldPoint({0.5f, 1, 10});
    EXPECT_GT(top.z, 1) << "the top of the view is the camera's up (+z here)";
}

}  // namespace

namespace {

// The bounds are axis-aligned in world space. Half sizes (0.5, 1, 2) become (2, 1, 0.5) when the
// quarter turn about y swaps x and z, and the parent's scale of 2 makes them (4, 2, 1). The box
// turns about its own centre, so only the parent's scale moves that centre, from x = 1 to x = 2.
TEST(MeshRendererBounds, WorldBoundsFollowTheObjectsPlacement) {
    Scene scene;
    Object& parent = scene.CreateObject("parent");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    Object& box = scene.CreateObject("box", &parent);
    box.GetTransform().SetLocalPosition({1, 0, 0});
    box.GetTransform().SetLocalEulerAngles({0, 90, 0});  // turns x into -z
    box.AddComponent<MeshFilter>().SetMesh(MeshBuilder::Box({1, 2, 4}));
    MeshRenderer& renderer = box.AddComponent<MeshRenderer>();
    scene.Start();
    Bounds bounds = renderer.WorldBounds();
    ExpectNear(bounds.center, {2, 0, 0}, "centre");
    ExpectNear(bounds.extents, {4, 2, 1}, "extents: scaled and turned");
}

}  // namespace
