/*
 * Fills a MeshFilter's mesh from the shapes in a scene file. A shape in sub-mesh 0 that stands
 * alone is used as it is read; otherwise each shape is appended to one combined mesh under its own
 * sub-mesh index.
 */
#include "engine/scene/MeshFilter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ShapeReader.h"

namespace engine {

// Null is replaced by an empty mesh, so the pointer is never null after this call.
void MeshFilter::SetMesh(std::shared_ptr<MeshData> newMesh) {
    mesh = newMesh ? std::move(newMesh) : std::make_shared<MeshData>();
}

void MeshFilter::Register(ComponentRegistry& registry) {
    auto readShapes = [](MeshFilter& filter, const nlohmann::json& value, FieldContext& context) {
        const bool single = value.is_object();
        if (!single && !value.is_array()) {
            context.Fail("expected a shape object or an array of shapes");
        }
        // Both keys run this same function, so the flag catches the second one before it replaces
        // the first one's mesh.
        if (filter.shapeRead) {
            context.Fail("give either \"shape\" or \"shapes\", not both");
        }
        filter.shapeRead = true;
        const nlohmann::json list = single ? nlohmann::json::array({value}) : value;
        if (list.size() == 1 && list[0].value("subMesh", 0) == 0) {
            filter.SetMesh(ShapeReader::Read(list[0], context));
            return;
        }
        MeshData combined;
        for (const auto& shape : list) {
            int subMesh = 0;
            if (shape.is_object() && shape.contains("subMesh")) {
                FieldReader<int>::Read(shape["subMesh"], subMesh, context);
                // Checked before the cast to std::size_t below, where a negative index would
                // become huge and Append would try to create that many lists.
                if (subMesh < 0 || subMesh > 15) {
                    context.Fail("subMesh must be in 0-15");
                }
            }
            combined.Append(ShapeReader::Read(shape, context), static_cast<std::size_t>(subMesh));
        }
        filter.SetMesh(std::move(combined));
    };
    registry.Register<MeshFilter>("MeshFilter").Custom("shape", readShapes).Custom("shapes", readShapes);
}

}  // namespace engine
