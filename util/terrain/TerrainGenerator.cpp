/*
 * Samples a height map at each grid corner and writes the resulting vertices, texture coordinates
 * and triangles into one mesh. Initialisation comes first: it fetches the mesh filter and mesh,
 * caches the map's size for the sampling and refreshes the collider. Rebuilding then refills the
 * same mesh and gives it to the filter, without touching the collider.
 */
#include "util/terrain/TerrainGenerator.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

void TerrainGenerator::initializeMeshOperation() {
    // At run time only; the editor's variant (cloning the holder's mesh data) has no place here.
    _meshFilter = sceneObject().getComponent<engine::MeshFilter>();
    // Without a filter the mesh stays null, and generateMesh() creates one on first use.
    _mesh = _meshFilter ? _meshFilter->mesh() : nullptr;
    if (_heightmap) {
        // height() scales by these cached sizes, so a map assigned later needs another
        // initialisation before it is applied.
        _heightmapWidth = static_cast<float>(_heightmap->width());
        _heightmapHeight = static_cast<float>(_heightmap->height());
    }
    if (auto* collider = sceneObject().getComponent<engine::MeshCollider>()) {
        // Clearing first makes the collider rebuild even when the mesh is the same.
        collider->setSharedMesh(nullptr);
        collider->setSharedMesh(_mesh);
    }
}

float TerrainGenerator::height(int x, int y) const {
    if (!_heightmap) return 0.0f;
    // Dividing by the vertex count (not the cell count) keeps the far row short of the map's edge.
    const int column = static_cast<int>(_heightmapWidth * static_cast<float>(x) / static_cast<float>(_xTileCount + 1));
    // With 10 cells and a map 110 pixels high, the last vertex row reads pixel row 110 * 10 / 11 =
    // 100.
    const int row = static_cast<int>(_heightmapHeight * static_cast<float>(y) / static_cast<float>(_yTileCount + 1));
    return _heightmap->getPixel(column, row).r * _amplitude;
}

void TerrainGenerator::generateMesh() {
    const int columns = _xTileCount, rows = _yTileCount;
    // Returning here avoids a division by zero and leaves the previous mesh as it was.
    if (columns <= 0 || rows <= 0) return;
    // The tile sizes are derived, so any authored values are overwritten on each rebuild.
    _xTileSize = static_cast<float>(_mapWidth) / static_cast<float>(columns);
    _yTileSize = static_cast<float>(_mapHeight) / static_cast<float>(rows);

    _vertices.clear();
    _UVs.clear();
    _triangles.clear();
    // Both loops include their end because a grid has one more vertex than cells each way: 10 by
    // 10 cells need 121 vertices.
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j) {
            // The pivot shifts the grid: at 0.5 with a width of 100, x runs from -50 to 50.
            _vertices.emplace_back(_xTileSize * static_cast<float>(j) - _pivotPoint.x * static_cast<float>(_mapWidth),
                                   height(j, i),
                                   _yTileSize * static_cast<float>(i) - _pivotPoint.y * static_cast<float>(_mapHeight));
            _UVs.emplace_back(static_cast<float>(j) / static_cast<float>(columns),
                              static_cast<float>(i) / static_cast<float>(rows));
        }
    // Vertices are stored row by row, so vertex j of row b has index j + w * b. With 10 columns w
    // is 11, and the first cell gives triangles 0, 11, 1 and 1, 11, 12, which share an edge and
    // the same winding.
    const int w = columns + 1;
    for (int b = 0; b < rows; ++b)
        for (int j = 0; j < columns; ++j)
            _triangles.insert(_triangles.end(), {j + w * b, j + w * (b + 1), j + w * b + 1, j + w * b + 1,
                                                 j + w * (b + 1), j + w * (b + 1) + 1});

    if (!_mesh) _mesh = std::make_shared<engine::Mesh>(kRuntimeMeshName);
    // Old triangles go first, since they could index past the end of a smaller vertex list.
    _mesh->clear();
    _mesh->setVertices(_vertices);
    _mesh->setUV(_UVs);
    _mesh->setTriangles(_triangles);
    _mesh->recalculateNormals();
    // Tangents build on the normals and texture coordinates, so both must be set by now.
    _mesh->recalculateTangents();
    _mesh->recalculateBounds();
    if (_meshFilter) _meshFilter->setMesh(_mesh);
}

ENGINE_REFLECT_DEFINE(TerrainGenerator)
