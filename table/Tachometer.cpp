/*
 * Shows a count of thousands of RPM as lit segments, with GaugeFaces rebuilding the mesh's
 * triangle lists. Awake finds groups and mesh, then Start draws the empty scale.
 */
#include "table/Tachometer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"
#include "table/ElementParts.h"
#include "table/GaugeFaces.h"

namespace {
// Entry n, for n from 1, is the segment for n thousand, so the order must stay.
constexpr const char* GROUP_NAMES[] = {"center", "1000", "2000", "3000", "4000", "5000", "6000", "7000"};
constexpr int TOP_RPM = 7;  // thousands of RPM that light every segment
}  // namespace

void Tachometer::Awake() {
    vertexGroups = &GetObject().RequireComponent<VertexGroups>();
    mesh = &GetObject().RequireComponent<engine::MeshFilter>().MutableMesh();
    usable = GaugeFaces::Find(*vertexGroups, *mesh, GROUP_NAMES, groups, GetObject().Name());
    normalTriangles.clear();
    glowTriangles.clear();
    rpmSpeaker = ElementParts::Child<engine::AudioSource>(GetObject(), "rpmSpeaker");
}

void Tachometer::Start() {
    // Forces the first drawing, as rpm already equals 0.
    SetRPM(0, true, false);
}

// A negative value (no caller passes one) lights nothing, like the speedometer's.
void Tachometer::SetRPM(int v, bool updateEqual, bool playSound) {
    // The value is the segment count itself, with no division: 3 lights three segments and 9 is
    // held at 7.
    const int n = std::clamp(v, 0, TOP_RPM);
    if (n == rpm && !updateEqual) {
        return;
    }
    rpm = n;
    if (usable) {
        GaugeFaces::Light(*mesh, groups, n, normalTriangles, glowTriangles);
    }
    // Plays even when the groups do not fit the mesh and nothing was redrawn.
    if (playSound) {
        ElementParts::Play(rpmSpeaker);
    }
}
