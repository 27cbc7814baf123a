/*
 * Turns a speed into a count of lit scale segments and has GaugeFaces rebuild the mesh's two
 * triangle lists for it. Awake resolves the named face groups and the mesh, and Start then draws
 * the empty scale, so SetSpeed relies on Awake having run.
 */
#include "table/Speedometer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"
#include "table/ElementParts.h"
#include "table/GaugeFaces.h"

namespace {
// Order matters: entry n, for n from 1, is the segment for n * 20 km/h.
constexpr const char* GROUP_NAMES[] = {"center", "20",  "40",  "60",  "80", "100",
                                       "120",    "140", "160", "180", "200"};
constexpr int KMPH_PER_SEGMENT = 20;
constexpr int TOP_SPEED = 200;  // km/h that light every segment
}  // namespace

void Speedometer::Awake() {
    vertexGroups = &GetObject().RequireComponent<VertexGroups>();
    mesh = &GetObject().RequireComponent<engine::MeshFilter>().MutableMesh();
    usable = GaugeFaces::Find(*vertexGroups, *mesh, GROUP_NAMES, groups, GetObject().Name());
    normalTriangles.clear();
    glowTriangles.clear();
    speedSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "speedSpeaker");
}

void Speedometer::Start() {
    // speed is already 0 here, so without updateEqual the call would return before drawing
    // anything.
    SetSpeed(0, true, false);
}

void Speedometer::SetSpeed(int v, bool updateEqual, bool playSound) {
    // Integer division rounds down: 59 km/h lights 2 segments, 19 lights none, and 250 is capped
    // to 200 and lights 10.
    const int n = v < 0 ? 0 : std::min(v, TOP_SPEED) / KMPH_PER_SEGMENT;
    if (n == speed && !updateEqual) {
        return;
    }
    speed = n;
    if (usable) {
        GaugeFaces::Light(*mesh, groups, n, normalTriangles, glowTriangles);
    }
    if (playSound) {
        ElementParts::Play(speedSpeaker);
    }
}
