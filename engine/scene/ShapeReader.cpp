/*
 * Turns the JSON of one shape into mesh data. Read picks a MeshBuilder call by "kind", or Inline
 * for arrays given in the file, using Get for optional values and Need for required ones. The keys
 * are then checked against one list, and a placement, if given, is baked into positions and
 * normals.
 */
#include "engine/scene/ShapeReader.h"

#include <algorithm>

#include "engine/math/Pose.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/MeshBuilder.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A missing key gives the fallback; a key that is present, even with null, goes to the
// FieldReader.
template <class T>
T Get(const Json& shape, const char* key, T fallback, const FieldContext& context) {
    auto it = shape.find(key);
    if (it == shape.end()) {
        return fallback;
    }
    T value = fallback;
    FieldReader<T>::Read(*it, value, context);
    return value;
}

template <class T>
T Need(const Json& shape, const char* key, const FieldContext& context) {
    // Fails by name before Get could fall back to T{}, so an absent outline is reported rather
    // than built as an empty one. Read has already made sure that "kind" is a string.
    if (!shape.contains(key)) {
        context.Fail(std::string("shape \"") + shape.value("kind", "") + "\" needs \"" + key + "\"");
    }
    return Get<T>(shape, key, T{}, context);
}

MeshData Inline(const Json& shape, const FieldContext& context) {
    MeshData mesh;
    mesh.positions = Need<std::vector<Vector3>>(shape, "positions", context);
    mesh.normals = Get<std::vector<Vector3>>(shape, "normals", {}, context);
    mesh.uvs = Get<std::vector<Vector2>>(shape, "uvs", {}, context);
    mesh.subMeshes = Need<std::vector<std::vector<std::uint32_t>>>(shape, "subMeshes", context);
    // Normals left out, or given as an empty array, are computed.
    if (mesh.normals.empty()) {
        mesh.RecalculateNormals();
    }
    if (!mesh.IsValid()) {
        context.Fail("mesh arrays do not match or an index is out of range");
    }
    return mesh;
}

}  // namespace

MeshData ShapeReader::Read(const Json& shape, const FieldContext& context) {
    // The order of the tests matters: [] on a const JSON object needs the key to exist, so
    // contains comes first.
    if (!shape.is_object() || !shape.contains("kind") || !shape["kind"].is_string()) {
        context.Fail("a shape is an object with a \"kind\" string");
    }
    const std::string kind = shape["kind"].get<std::string>();
    MeshData mesh;
    if (kind == "box") {
        mesh = MeshBuilder::Box(Get<Vector3>(shape, "size", Vector3(1.0f), context));
    } else if (kind == "sphere") {
        mesh = MeshBuilder::Sphere(Get<float>(shape, "radius", 0.5f, context),
                                   Get<int>(shape, "segments", 24, context),
                                   Get<int>(shape, "rings", 12, context));
    } else if (kind == "cylinder") {
        mesh = MeshBuilder::Cylinder(Get<float>(shape, "radius", 0.5f, context),
                                     Get<float>(shape, "height", 1.0f, context),
                                     Get<int>(shape, "segments", 24, context));
    } else if (kind == "capsule") {
        mesh = MeshBuilder::Capsule(
            Get<float>(shape, "radius", 0.5f, context), Get<float>(shape, "height", 2.0f, context),
            Get<int>(shape, "segments", 24, context), Get<int>(shape, "rings", 8, context));
    } else if (kind == "extrude") {
        mesh = MeshBuilder::Extrude(Need<std::vector<Vector2>>(shape, "outline", context),
                                    Get<float>(shape, "height", 1.0f, context));
    } else if (kind == "sweep") {
        mesh = MeshBuilder::Sweep(Need<std::vector<Vector2>>(shape, "profile", context),
                                  Need<std::vector<Vector3>>(shape, "path", context),
                                  Get<int>(shape, "samplesPerSpan", 8, context),
                                  Get<bool>(shape, "closed", false, context));
    } else if (kind == "lathe") {
        mesh = MeshBuilder::Lathe(Need<std::vector<Vector2>>(shape, "profile", context),
                                  Get<int>(shape, "segments", 24, context),
                                  Get<bool>(shape, "smooth", true, context));
    } else if (kind == "mesh") {
        mesh = Inline(shape, context);
    } else {
        context.Fail("unknown shape kind \"" + kind + "\"");
    }
    // Runs after the mesh is built: a sphere with "radus": 2 first gets the default radius 0.5,
    // then fails here. One list serves all kinds, so a known key that the kind does not use is
    // accepted without effect, and the keys of a new kind have to be added. "subMesh" is let
    // through but not read here.
    for (const auto& [key, value] : shape.items()) {
        static const char* known[] = {"kind",      "size",     "radius",    "segments", "rings",
                                      "height",    "outline",  "profile",   "path",     "samplesPerSpan",
                                      "closed",    "smooth",   "positions", "normals",  "uvs",
                                      "subMeshes", "position", "rotation",  "scale",    "subMesh"};
        if (std::find(std::begin(known), std::end(known), key) == std::end(known) && key.front() != '_') {
            context.Fail("unknown shape key \"" + key + "\"");
        }
    }
    // An optional placement of the shape inside the object's frame.
    Pose placement;
    placement.position = Get<Vector3>(shape, "position", Vector3(0.0f), context);
    placement.rotation = Get<Quaternion>(shape, "rotation", IdentityRotation(), context);
    placement.scale = Get<Vector3>(shape, "scale", Vector3(1.0f), context);
    // Without any of the three keys the placement would change nothing, so the vertices are left
    // alone.
    if (shape.contains("position") || shape.contains("rotation") || shape.contains("scale")) {
        for (Vector3& p : mesh.positions) {
            p = placement.TransformPoint(p);
        }
        // Normals need the inverse transpose to stay at right angles to a stretched surface. With
        // scale (2, 1, 1), the direction (1, 1, 0) becomes (0.5, 1, 0), not (2, 1, 0); normalising
        // then gives about (0.447, 0.894, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement.ToMatrix())));
        for (Vector3& n : mesh.normals) {
            n = glm::normalize(normalMatrix * n);
        }
    }
    return mesh;
}

}  // namespace engine
