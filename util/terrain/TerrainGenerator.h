#pragma once
// Builds a grid mesh whose heights come from the red channel of a height map, and keeps the
// object's mesh collider in step with it.

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

class TerrainGenerator : public engine::Component {
public:
    static constexpr const char* kRuntimeMeshName = "RuntimeGenerated_Mesh";

    /// Height map; its red channel is the height. May be unset (a flat grid).
    engine::Ref<engine::Texture2D> _heightmap;
    /// Size of the terrain in world units along x and z.
    int _mapWidth = 100;
    int _mapHeight = 100;
    /// Grid cells along x and z.
    int _xTileCount = 10;
    int _yTileCount = 10;
    /// Where the terrain's origin lies, as a fraction of its size.
    engine::Vector2 _pivotPoint{0.0f, 0.0f};
    /// Height of a full red value.
    float _amplitude = 5.0f;
    bool _editMode = false;
    /// Authored switch; nothing reads it.
    bool _disableMeshOperation = true;
    float _xTileSize = 1.0f;
    float _yTileSize = 1.0f;

    void awake() override { initializeMeshOperation(); }

    /// Takes the holder's mesh as its own copy, reads the height map's size and hands the mesh
    /// to the object's mesh collider (which rebuilds).
    void initializeMeshOperation();
    /// Rebuilds the mesh from the height map; the collider keeps its mesh until initialised again.
    void applyHeightmap() { generateMesh(); }
    /// Saving the mesh as an asset is an editor operation; at run time it does nothing.
    void saveMeshAsset() {}
    [[nodiscard]] bool editMode() const { return _editMode; }

    [[nodiscard]] const std::shared_ptr<engine::Mesh>& mesh() const { return _mesh; }

private:
    void generateMesh();
    [[nodiscard]] float height(int x, int y) const;

    engine::Ref<engine::MeshFilter> _meshFilter;
    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Vector2> _UVs;
    std::vector<int> _triangles;
    float _heightmapWidth = 0.0f;
    float _heightmapHeight = 0.0f;

public:
    ENGINE_REFLECT(TerrainGenerator, "TerrainGenerator", engine::Component, _heightmap, _mapWidth, _mapHeight,
                   _xTileCount, _yTileCount, _pivotPoint, _amplitude, _editMode, _disableMeshOperation, _xTileSize,
                   _yTileSize)
};
