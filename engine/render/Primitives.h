#pragma once
// Meshes of the primitive shapes, built in code.

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Primitives {
public:
    /// A new mesh of the shape, with normals, tangents, texture coordinates and bounds:
    /// Cube 1 x 1 x 1; Sphere of radius 0.5; Capsule and Cylinder of radius 0.5 and height 2
    /// along Y; Plane 10 x 10 in XZ facing up; Quad 1 x 1 in XY facing -Z. All centred on the
    /// origin.
    static std::shared_ptr<Mesh> createMesh(PrimitiveType type);
    static const char* name(PrimitiveType type);
};

}  // namespace engine
