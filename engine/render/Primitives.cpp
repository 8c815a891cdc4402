/*
 * Builds the primitive meshes from parametric patches. Primitives::createMesh picks the shape,
 * whose code feeds points over u and v in [0, 1] to Builder::grid or, for the flat ends of a
 * cylinder, adds a fan by hand; Builder::finish then turns the collected arrays into a Mesh.
 * Winding is settled in one place: shape code passes an outward direction and Builder::triangle
 * orders the corners to match, so a patch may run in either direction.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace engine {

namespace {

// vertices and uv grow together through add(), so one index serves both; triangles holds three
// such indices per triangle.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int add(const Vector3& p, const Vector2& t) {
        vertices.push_back(p);
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Adds a triangle turned so that its front faces `outward`.
    void triangle(int a, int b, int c, const Vector3& outward) {
        // The cross product points to the side from which a, b, c turn clockwise in left-handed
        // space, the front that the renderer keeps. For the Quad, x cross y gives +Z while its
        // outward is -Z, so b and c are swapped.
        const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // A grid of (columns + 1) x (rows + 1) vertices from `point(u, v)`, u and v in [0, 1].
    template <class F, class Out>
    void grid(int columns, int rows, F&& point, Out&& outward) {
        // Earlier patches may already be stored, so indices start at the current count. With 24
        // columns a row has 25 vertices, and the cell at r = 2, c = 3 starts at first + 53.
        const int first = static_cast<int>(vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
                add(point(u, v), Vector2(u, v));
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const int i = first + r * (columns + 1) + c;
                const Vector3 centre = (vertices[i] + vertices[i + columns + 2]) * 0.5f;
                const Vector3 out = outward(centre);
                // Skip triangles that collapse at a pole.
                if (glm::length(glm::cross(vertices[i + 1] - vertices[i], vertices[i + columns + 1] - vertices[i])) > 1e-9f)
                    triangle(i, i + 1, i + columns + 1, out);
                if (glm::length(glm::cross(vertices[i + columns + 2] - vertices[i + 1],
                                           vertices[i + columns + 1] - vertices[i + 1])) > 1e-9f)
                    triangle(i + 1, i + columns + 2, i + columns + 1, out);
            }
    }
    std::shared_ptr<Mesh> finish(const char* name) {
        // The arrays are moved out, so a Builder can be finished once. Normals and tangents come
        // last because they are derived from the data set before them.
        auto mesh = std::make_shared<Mesh>(name);
        mesh->setVertices(std::move(vertices));
        mesh->setUV(std::move(uv));
        mesh->setTriangles(std::move(triangles));
        mesh->recalculateNormals();
        mesh->recalculateTangents();
        return mesh;
    }
};

constexpr int kSegments = 24;
constexpr int kRings = 16;

// Each face gets its own four vertices, 24 in total, so the faces share no corner and each spans
// the full 0 to 1 texture range.
void cube(Builder& b) {
    const Vector3 axes[3] = {Vectors::right, Vectors::up, Vectors::forward};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * side;
            const Vector3 t1 = axes[(axis + 1) % 3], t2 = axes[(axis + 2) % 3];
            b.grid(1, 1, [&](float u, float v) { return n * 0.5f + t1 * (u - 0.5f) + t2 * (v - 0.5f); },
                   [&](const Vector3&) { return n; });
        }
}

// v climbs from the bottom pole (0) to the top (1) and u turns once around Y. v = 0.5 is the
// equator, which the capsule and cylinder use as their ring: onSphere(0, 0.5, 0.5) is about (0.5,
// 0, 0).
Vector3 onSphere(float u, float v, float radius) {
    const float theta = u * 2.0f * math::kPi, phi = v * math::kPi;
    return Vector3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)) * radius;
}

// With radius and halfCylinder 0.5 the parts span y from -1 to -0.5, -0.5 to 0.5 and 0.5 to 1. The
// outward functions undo the cap's shift, so directions are measured from that cap's own centre.
void capsule(Builder& b, float radius, float halfCylinder) {
    // Lower cap, cylinder and upper cap share the same column layout.
    b.grid(kSegments, kRings / 2, [&](float u, float v) { return onSphere(u, v * 0.5f, radius) - Vector3(0, halfCylinder, 0); },
           [&](const Vector3& p) { return p + Vector3(0, halfCylinder, 0); });
    b.grid(kSegments, 1, [&](float u, float v) { return onSphere(u, 0.5f, radius) + Vector3(0, (v - 0.5f) * 2 * halfCylinder, 0); },
           [&](const Vector3& p) { return Vector3(p.x, 0, p.z); });
    b.grid(kSegments, kRings / 2, [&](float u, float v) { return onSphere(u, 0.5f + v * 0.5f, radius) + Vector3(0, halfCylinder, 0); },
           [&](const Vector3& p) { return p - Vector3(0, halfCylinder, 0); });
}

void cylinder(Builder& b) {
    b.grid(kSegments, 1, [&](float u, float v) { return onSphere(u, 0.5f, 0.5f) + Vector3(0, (v - 0.5f) * 2.0f, 0); },
           [&](const Vector3& p) { return Vector3(p.x, 0, p.z); });
    for (float side : {1.0f, -1.0f}) {
        // The caps repeat the rim positions because their texture coordinates differ from the
        // side's: x and z from -0.5 to 0.5 map to 0 to 1.
        const int centre = b.add(Vector3(0, side, 0), Vector2(0.5f, 0.5f));
        const int first = static_cast<int>(b.vertices.size());
        for (int s = 0; s <= kSegments; ++s) {
            const Vector3 p = onSphere(static_cast<float>(s) / kSegments, 0.5f, 0.5f);
            b.add(Vector3(p.x, side, p.z), Vector2(p.x + 0.5f, p.z + 0.5f));
        }
        for (int s = 0; s < kSegments; ++s) b.triangle(centre, first + s, first + s + 1, Vector3(0, side, 0));
    }
}

}  // namespace

const char* Primitives::name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    // Reached for a value outside the enum; createMesh then returns a mesh of this name without
    // vertices.
    return "Primitive";
}

std::shared_ptr<Mesh> Primitives::createMesh(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube: cube(b); break;
        case PrimitiveType::Sphere:
            b.grid(kSegments, kRings, [](float u, float v) { return onSphere(u, v, 0.5f); },
                   [](const Vector3& p) { return p; });
            break;
        case PrimitiveType::Capsule: capsule(b, 0.5f, 0.5f); break;
        case PrimitiveType::Cylinder: cylinder(b); break;
        case PrimitiveType::Plane:
            b.grid(10, 10, [](float u, float v) { return Vector3(u * 10.0f - 5.0f, 0.0f, v * 10.0f - 5.0f); },
                   [](const Vector3&) { return Vectors::up; });
            break;
        case PrimitiveType::Quad:
            b.grid(1, 1, [](float u, float v) { return Vector3(u - 0.5f, v - 0.5f, 0.0f); },
                   [](const Vector3&) { return Vectors::back; });
            break;
    }
    return b.finish(name(type));
}

}  // namespace engine
