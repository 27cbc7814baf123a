#pragma once
// Reads a "shape" entry of a scene file into a procedural mesh (see README.md, "Meshes"):
// {"kind": "box" | "sphere" | "cylinder" | "capsule" | "extrude" | "sweep" | "lathe" | "mesh", ...}.

#include <nlohmann/json.hpp>

#include "engine/scene/FieldContext.h"
#include "engine/scene/MeshData.h"

namespace engine {

class ShapeReader {
public:
    /// Builds one shape; failures go through context.Fail (file, object and field in the message).
    static MeshData Read(const nlohmann::json& shape, const FieldContext& context);
};

}  // namespace engine
