/*
 * Carries out the operations on a mesh's vertex arrays and index lists: joining, normals, bounds,
 * counting and checking. Append and RecalculateNormals end with MarkChanged, which takes a new
 * number from the counter that all meshes share; code that edits the arrays directly has to call
 * it itself.
 */
#include "engine/scene/MeshData.h"

#include <atomic>
#include <limits>

namespace engine {

// The atomic increment keeps numbers distinct even when meshes are made on several threads. The
// first is 1, so 0 does not stand for a mesh's state.
std::uint64_t MeshData::Stamp::Next() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::size_t MeshData::TriangleCount() const {
    std::size_t count = 0;
    for (const auto& list : subMeshes) {
        count += list.size() / 3;
    }
    return count;
}

Bounds MeshData::ComputeBounds() const {
    if (positions.empty()) {
        return Bounds{};
    }
    // Starting from the opposite extremes lets the first point set both corners. Points (0, 0, 0)
    // and (2, 4, 6) give centre (1, 2, 3) and extents (1, 2, 3).
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high(std::numeric_limits<float>::lowest());
    for (const Vector3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return Bounds{(low + high) * 0.5f, (high - low) * 0.5f};
}

void MeshData::Append(const MeshData& other, std::size_t subMesh) {
    // The old vertex count, read before the arrays grow; it is added to each incoming index below.
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    // Pads with zeros when only one side has texture coordinates, so the array still matches the
    // positions: 4 vertices without and 3 with give 4 zeros and then the 3.
    if (!other.uvs.empty() || !uvs.empty()) {
        uvs.resize(base, Vector2(0.0f));
        uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
        uvs.resize(positions.size(), Vector2(0.0f));
    }
    if (subMeshes.size() <= subMesh) {
        subMeshes.resize(subMesh + 1);
    }
    // All of the other mesh's lists are merged into the one chosen list, so its own split by
    // material is lost.
    for (const auto& list : other.subMeshes) {
        for (std::uint32_t index : list) {
            subMeshes[subMesh].push_back(base + index);
        }
    }
    MarkChanged();
}

void MeshData::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0.0f));
    for (const auto& list : subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            const Vector3& a = positions[list[i]];
            const Vector3& b = positions[list[i + 1]];
            const Vector3& c = positions[list[i + 2]];
            const Vector3 face = glm::cross(b - a, c - a);  // length = twice the area
            normals[list[i]] += face;
            normals[list[i + 1]] += face;
            normals[list[i + 2]] += face;
        }
    }
    for (Vector3& n : normals) {
        const float length = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalize
        // and points up.
        n = length > 0.0f ? n / length : Vector3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

bool MeshData::IsValid() const {
    if (normals.size() != positions.size() || (!uvs.empty() && uvs.size() != positions.size())) {
        return false;
    }
    for (const auto& list : subMeshes) {
        if (list.size() % 3 != 0) {
            return false;
        }
        for (std::uint32_t index : list) {
            if (index >= positions.size()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine
