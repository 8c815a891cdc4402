#pragma once
// Triangle meshes: vertex data, triangles and the bounds of the vertices.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Object.h"
#include "engine/render/Geometry.h"

namespace engine {

/// Up to four bone influences of one vertex; weights sum to 1.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
};

/// Meshes are shared: holders keep them by shared_ptr, so a mesh lives while someone uses it.
class Mesh : public Object {
public:
    explicit Mesh(std::string name = {}) : Object(std::move(name)) {}
    /// An independent copy of `source` (all data, same name).
    static std::shared_ptr<Mesh> copyOf(const Mesh& source);

    [[nodiscard]] const std::vector<Vector3>& vertices() const { return _vertices; }
    /// Replaces the vertices; the bounds follow.
    void setVertices(std::vector<Vector3> vertices);
    [[nodiscard]] size_t vertexCount() const { return _vertices.size(); }
    [[nodiscard]] const std::vector<Vector2>& uv() const { return _uv; }
    void setUV(std::vector<Vector2> uv) {
        _uv = std::move(uv);
        ++_revision;
    }
    /// Indices into the vertices, three per triangle.
    [[nodiscard]] const std::vector<int>& triangles() const { return _triangles; }
    void setTriangles(std::vector<int> triangles) {
        _triangles = std::move(triangles);
        ++_revision;
    }
    [[nodiscard]] const std::vector<Vector3>& normals() const { return _normals; }
    void setNormals(std::vector<Vector3> normals) {
        _normals = std::move(normals);
        ++_revision;
    }
    /// xyz is the tangent, w (+1 or -1) the side of the bitangent.
    [[nodiscard]] const std::vector<Vector4>& tangents() const { return _tangents; }
    void setTangents(std::vector<Vector4> tangents) { _tangents = std::move(tangents); }
    [[nodiscard]] const Bounds& bounds() const { return _bounds; }
    void setBounds(const Bounds& bounds) { _bounds = bounds; }

    /// Skinning data: per-vertex influences and, per bone, the inverse of its rest placement
    /// relative to the mesh.
    [[nodiscard]] const std::vector<BoneWeight>& boneWeights() const { return _boneWeights; }
    void setBoneWeights(std::vector<BoneWeight> weights) { _boneWeights = std::move(weights); }
    [[nodiscard]] const std::vector<Matrix4>& bindposes() const { return _bindposes; }
    void setBindposes(std::vector<Matrix4> bindposes) { _bindposes = std::move(bindposes); }

    /// Area-weighted vertex normals from the triangles.
    void recalculateNormals();
    /// Tangents from positions, normals and texture coordinates (zero where a triangle has no UV area).
    void recalculateTangents();
    void recalculateBounds();
    /// Removes every vertex and triangle.
    void clear();

    /// Grows with every change of the vertex data, so a renderer knows when to upload it again.
    [[nodiscard]] unsigned revision() const { return _revision; }

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector2> _uv;
    std::vector<int> _triangles;
    std::vector<Vector3> _normals;
    std::vector<Vector4> _tangents;
    std::vector<BoneWeight> _boneWeights;
    std::vector<Matrix4> _bindposes;
    Bounds _bounds;
    unsigned _revision = 0;
};

}  // namespace engine
