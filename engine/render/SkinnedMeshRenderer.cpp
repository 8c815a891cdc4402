/*
 * Computes the deformed shape of a skinned mesh on the CPU and writes it to another mesh. One
 * matrix per bone is prepared first, then each vertex blends up to four of them by weight. Texture
 * coordinates, triangles and tangents are copied from the rest mesh unchanged.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/reflect/ReflectDefine.h"

namespace engine {

void SkinnedMeshRenderer::bakeMesh(Mesh& target) const {
    if (!_sharedMesh) {
        target.clear();
        return;
    }
    const Mesh& rest = *_sharedMesh;
    const auto& weights = rest.boneWeights();
    const auto& bindposes = rest.bindposes();
    const Matrix4 worldToLocal = transform().worldToLocalMatrix();

    // Per bone: rest mesh space -> this renderer's space, in the pose of this moment.
    std::vector<Matrix4> skin(_bones.size());
    std::vector<bool> usable(_bones.size(), false);
    for (size_t i = 0; i < _bones.size(); ++i)
        if (Transform* bone = _bones[i].get(); bone && i < bindposes.size()) {
            // Read from right to left: the bind pose takes a rest vertex into the bone's space,
            // the bone places it in the world, and worldToLocal brings it back to this renderer.
            skin[i] = worldToLocal * bone->localToWorldMatrix() * bindposes[i];
            usable[i] = true;
        }

    // Without one weight entry per vertex, or without bones, the rest shape is copied as it is.
    const bool skinned = weights.size() == rest.vertexCount() && !_bones.empty();
    std::vector<Vector3> vertices = rest.vertices();
    std::vector<Vector3> normals = rest.normals();
    if (skinned)
        for (size_t v = 0; v < vertices.size(); ++v) {
            Vector4 position(0.0f), normal(0.0f);
            float total = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const int bone = weights[v].boneIndex[k];
                const float w = weights[v].weight[k];
                if (w <= 0.0f || bone < 0 || static_cast<size_t>(bone) >= skin.size() || !usable[bone]) continue;
                position += w * (skin[bone] * Vector4(rest.vertices()[v], 1.0f));
                // The fourth component is 0, so the bone's translation does not affect a normal.
                if (v < normals.size()) normal += w * (skin[bone] * Vector4(rest.normals()[v], 0.0f));
                total += w;
            }
            // A vertex with no usable influence keeps its rest position and normal.
            if (total <= 0.0f) continue;
            // Dividing makes up for skipped bones: with weights 0.5 and 0.3 usable and 0.2 on a
            // missing bone, the sum is divided by 0.8. Otherwise the vertex would be pulled
            // towards the origin.
            vertices[v] = Vector3(position) / total;
            if (v < normals.size()) normals[v] = math::normalized(Vector3(normal));
        }

    target.clear();
    target.setVertices(std::move(vertices));
    target.setUV(rest.uv());
    target.setTriangles(rest.triangles());
    target.setNormals(std::move(normals));
    target.setTangents(rest.tangents());
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::SkinnedMeshRenderer)
