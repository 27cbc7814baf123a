#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/Object.h"
#include "engine/scene/MeshFilter.h"

namespace engine {
namespace {

// The shape keeps pointers to its triangles and to their edge information: own them together.
// The edge information lets contacts on edges shared by two triangles of a flat or smooth surface
// use the surface's normal, so a rolling ball does not hop at every seam.
class OwningMeshShape : public btBvhTriangleMeshShape {
public:
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> meshIn)
        : btBvhTriangleMeshShape(meshIn.get(), true), mesh(std::move(meshIn)) {
        btGenerateInternalEdgeInfo(this, &edges);
    }

private:
    std::unique_ptr<btTriangleMesh> mesh;
    btTriangleInfoMap edges;
};

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    auto mesh = std::make_unique<btTriangleMesh>();
    const MeshFilter* filter = GetObject().GetComponentOptional<MeshFilter>();
    if (filter != nullptr) {
        const MeshData& data = *filter->Mesh();
        auto at = [&](std::uint32_t i) {
            const Vector3 p = data.positions[i] * scale;
            return btVector3(p.x, p.y, p.z);
        };
        for (const auto& list : data.subMeshes) {
            for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
                mesh->addTriangle(at(list[i]), at(list[i + 1]), at(list[i + 2]), true);
            }
        }
    }
    if (mesh->getNumTriangles() == 0) {
        // Bullet cannot build a tree of nothing: one degenerate triangle far below keeps it valid.
        mesh->addTriangle(btVector3(0, -1e4f, 0), btVector3(1e-3f, -1e4f, 0), btVector3(0, -1e4f, 1e-3f));
    }
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

float MeshCollider::BoundingRadius() const {
    const MeshFilter* filter = GetObject().GetComponentOptional<MeshFilter>();
    if (filter == nullptr) {
        return 0.0f;
    }
    const Bounds b = filter->Mesh()->ComputeBounds();
    return glm::length(b.center) + glm::length(b.extents);
}

}  // namespace engine
