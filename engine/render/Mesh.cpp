/*
 * Stores replaced vertex data and derives bounds, normals and tangents from it. Replacing the
 * vertices refreshes the bounds at once, but normals and tangents change only when asked for.
 * Tangents are made perpendicular to the stored normals, so recalculate the normals first, and set
 * the texture coordinates before both steps are relied on.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Fills the fields directly instead of through the setters, so bounds set by hand survive; the
// copy's revision starts at 0 whatever the source's is.
std::shared_ptr<Mesh> Mesh::copyOf(const Mesh& source) {
    auto copy = std::make_shared<Mesh>(source.name());
    copy->_vertices = source._vertices;
    copy->_uv = source._uv;
    copy->_triangles = source._triangles;
    copy->_normals = source._normals;
    copy->_tangents = source._tangents;
    copy->_boneWeights = source._boneWeights;
    copy->_bindposes = source._bindposes;
    copy->_bounds = source._bounds;
    return copy;
}

void Mesh::setVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    ++_revision;
    recalculateBounds();
}

void Mesh::recalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 7 give 5 to 7,
    // not 0 to 7.
    Vector3 lo = _vertices.front(), hi = _vertices.front();
    for (const Vector3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::fromMinMax(lo, hi);
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3(0.0f));
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const int a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
        // A triangle with an index outside the vertices is skipped whole, before any lookup.
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= _vertices.size()) continue;
        // Clockwise triangles seen from the front face the viewer in this left-handed frame.
        const Vector3 faceNormal = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        // The cross product is left unnormalised because its length is twice the triangle's area,
        // which gives larger triangles more say in the sum.
        normals[a] += faceNormal;
        normals[b] += faceNormal;
        normals[c] += faceNormal;
    }
    for (Vector3& n : normals) n = math::normalized(n);
    _normals = std::move(normals);
    ++_revision;
}

void Mesh::recalculateTangents() {
    std::vector<Vector3> tan(_vertices.size(), Vector3(0.0f)), bitan(_vertices.size(), Vector3(0.0f));
    // Without exactly one texture coordinate per vertex the triangle loop never runs and the sums
    // stay zero.
    const bool hasUV = _uv.size() == _vertices.size();
    for (size_t t = 0; hasUV && t + 2 < _triangles.size(); t += 3) {
        const int a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= _vertices.size()) continue;
        const Vector3 e1 = _vertices[b] - _vertices[a], e2 = _vertices[c] - _vertices[a];
        const Vector2 d1 = _uv[b] - _uv[a], d2 = _uv[c] - _uv[a];
        const float det = d1.x * d2.y - d2.x * d1.y;
        // The determinant is twice the signed UV area; near zero, the division below would blow
        // up.
        if (std::abs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
        // Solves for the directions in which u and v grow. With UV edges (1,0) and (0,1) the
        // determinant is 1, so these are simply e1 and e2.
        const Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (int i : {a, b, c}) {
            tan[i] += sdir;
            bitan[i] += tdir;
        }
    }
    std::vector<Vector4> tangents(_vertices.size(), Vector4(0.0f));
    for (size_t i = 0; i < _vertices.size(); ++i) {
        const Vector3 n = i < _normals.size() ? _normals[i] : Vector3(0.0f);
        // Removes the part along the normal, so the tangent lies in the surface; w then records
        // whether cross(n, t) points with or against the summed bitangent, as it does on mirrored
        // UVs.
        const Vector3 t = math::normalized(tan[i] - n * glm::dot(n, tan[i]));
        const float w = glm::dot(glm::cross(n, t), bitan[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vector4(t, w);
    }
    _tangents = std::move(tangents);
}

void Mesh::clear() {
    _vertices.clear();
    _uv.clear();
    _triangles.clear();
    _normals.clear();
    _tangents.clear();
    _boneWeights.clear();
    _bounds = Bounds();
    ++_revision;
}

}  // namespace engine
