/*
 * Draws the current world with OpenGL, with Renderer as a thin front over Device, which holds the
 * device objects. For each camera, Device::renderCamera builds a draw list, uploads its instances,
 * draws the shadow map if the frame has none yet, draws meshes, sparks and world-space canvases
 * into sceneTarget, and then post-processes that picture into the camera's texture or frameTarget.
 * renderFrame adds the overlay canvases on top, and present() copies frameTarget to the window.
 * Device objects are made by the first render, so a graphics context must be current from then
 * until the Renderer is destroyed.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiDrawList.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Device copies that were not drawn for this many frames are freed (their mesh or texture is
// most likely gone).
constexpr unsigned kStaleFrames = 120;
// One instance is a 4 x 4 matrix (16 floats) and a colour (4 floats), 80 bytes. uploadInstances
// writes this layout and drawMeshes points the attributes at it, so the three must change
// together.
constexpr GLsizei kInstanceStride = sizeof(float) * 20;

// Device copy of a Mesh. vao 0 means not made yet; revision is the source's revision at the last
// upload, and lastUsed is the frame of the last draw, read by the sweep in renderFrame.
struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    unsigned revision = 0;
    unsigned lastUsed = 0;
};

struct GpuTexture {
    GLuint id = 0;
    unsigned revision = 0;
    unsigned lastUsed = 0;
};

// The lights of one frame as findLight fills them. The point light is independent of the
// directional one: hasPoint can be set while findLight returns false.
struct DirectionalLight {
    Vector3 direction{0.0f, -1.0f, 0.0f};
    Vector3 color{0.0f};
    /// The first point light, if any: a glow around one spot (the player's at night).
    bool hasPoint = false;
    Vector3 pointPosition{0.0f};
    Vector3 pointColor{0.0f};
    float pointRange = 1.0f;
};

// Replaces the whole image of `id` and leaves it bound on the active texture unit. getPixels()
// must hold no more than width x height colours, since bytes is sized from those two.
void uploadRgba(GLuint id, const Texture2D& texture) {
    std::vector<unsigned char> bytes(static_cast<size_t>(texture.width()) * texture.height() * 4);
    const auto& pixels = texture.getPixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Color& c = pixels[i];
        // Clamping comes before the conversion so that a channel above 1 saturates instead of
        // wrapping in the byte; 0.5 gives 127.5, which rounds to 128.
        bytes[i * 4] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
        bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
        bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
        bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bytes.data());
    // No mipmaps are uploaded, and the GL default minifying filter needs them, so a filter without
    // mipmaps has to be set for the texture to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Device state that lives across frames. The counters in stats restart with each render, while the
// buffers, targets and caches are reused. Buffer capacities are in bytes.
struct Renderer::Device {
    bool initialised = false;
    unsigned frame = 0;
    FrameStats stats;

    std::unique_ptr<ShaderProgram> lit, shadow, ui, post;
    GLuint whiteTexture = 0;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLsizeiptr uiCapacity = 0;
    // Bound for the post-processing draw, which reads no vertex attributes; a core profile still
    // refuses to draw without a vertex array.
    GLuint emptyVao = 0;
    GLuint shadowFramebuffer = 0, shadowDepth = 0;
    GLuint atlasTexture = 0;
    // Starts at a value the atlas is not expected to have, so the first drawUi with something to
    // draw uploads the atlas and gives atlasTexture its storage.
    unsigned atlasRevision = ~0u;

    // Keyed by the source's instance id and holding no reference to the source, so a copy can
    // outlive its mesh or texture until the sweep in renderFrame frees it.
    std::unordered_map<int, GpuMesh> meshes;
    std::unordered_map<int, GpuTexture> textures;
    // frameTarget is the finished picture that present() and readFrame() use. sceneTarget is
    // scratch space for one camera before post-processing and is overwritten by the next.
    std::unique_ptr<RenderTexture> frameTarget;
    std::unique_ptr<RenderTexture> sceneTarget;
    SceneDrawList drawList;
    UiDrawList uiList;
    GlyphAtlas atlas;

    ~Device();
    void initialise();
    GpuMesh& mesh(const Mesh& source);
    GLuint texture(const Texture2D* source);
    void ensureTarget(std::unique_ptr<RenderTexture>& target, int width, int height);
    void uploadInstances();

    void renderFrame(int width, int height);
    void renderSingle(Camera& camera);
    /// The world-space canvases, and the first directional light (false when there is none).
    void collectCanvases(std::vector<const Canvas*>& overlays, std::vector<const Canvas*>& worldCanvases);
    bool findLight(DirectionalLight& light);
    void renderCamera(Camera& camera, const std::vector<const Canvas*>& worldCanvases, const DirectionalLight& light,
                      bool hasLight, bool& shadowDrawn, Matrix4& lightViewProjection);
    void drawShadowMap(const DirectionalLight& light, Matrix4& lightViewProjection);
    enum class MeshPass { Shadow, Opaque, Transparent };
    void drawMeshes(MeshPass pass);
    void drawUi(const Matrix4& viewProjection);
    void drawPost(GLuint sceneColor, float aspect);
};

// Makes no GL call if nothing was ever rendered. The programs and render targets are members and
// are released after this body, so the context must stay current until the whole Device is gone.
Renderer::Device::~Device() {
    if (!initialised) return;
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &atlasTexture);
    glDeleteTextures(1, &shadowDepth);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &uiBuffer);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteVertexArrays(1, &emptyVao);
}

void Renderer::Device::initialise() {
    const DriverAllocations driverSetUp;
    initialised = true;
    const std::filesystem::path folder = Renderer::shaderFolder();
    lit = std::make_unique<ShaderProgram>(folder, "lit");
    shadow = std::make_unique<ShaderProgram>(folder, "shadow");
    ui = std::make_unique<ShaderProgram>(folder, "ui");
    post = std::make_unique<ShaderProgram>(folder, "post");

    // Bound wherever a batch has no texture, so the shaders can sample one in every case.
    Texture2D white(1, 1, Color::white());
    glGenTextures(1, &whiteTexture);
    uploadRgba(whiteTexture, white);

    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindVertexArray(uiVao);
    // glVertexAttribPointer records the buffer bound at the time of the call, so uiBuffer must be
    // bound first. drawUi can later give the same buffer new storage without repeating this
    // set-up.
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &shadowDepth);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // Nearest filtering returns depths as stored; a linear filter would average the depths of a
    // near and a far surface along an edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
    // The framebuffer has a depth attachment and no colour, so colour drawing and reading are
    // switched off for it to be complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the device copy, uploading it on first use or when the source's revision has changed.
// The reference stays valid while other meshes are added, because an unordered_map does not move
// its elements; entries are erased only at the end of renderFrame.
GpuMesh& Renderer::Device::mesh(const Mesh& source) {
    GpuMesh& m = meshes[source.instanceId()];
    // Marked before the early return below, so that a mesh drawn without changes is not taken for
    // a stale one.
    m.lastUsed = frame;
    if (m.vao && m.revision == source.revision()) return m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
    }
    m.revision = source.revision();
    // Interleaved position, normal and texture coordinate; missing normals or coordinates read 0.
    const auto& positions = source.vertices();
    // Eight floats per vertex, zeroed at the start, so that a normal or uv array shorter than the
    // positions leaves zeros for the rest.
    std::vector<float> data(positions.size() * 8, 0.0f);
    for (size_t i = 0; i < positions.size(); ++i) {
        float* v = data.data() + i * 8;
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        if (i < source.normals().size()) {
            v[3] = source.normals()[i].x;
            v[4] = source.normals()[i].y;
            v[5] = source.normals()[i].z;
        }
        if (i < source.uv().size()) {
            v[6] = source.uv()[i].x;
            v[7] = source.uv()[i].y;
        }
    }
    std::vector<GLuint> indices;
    indices.reserve(source.triangles().size());
    // An index outside the vertices becomes 0, which keeps the device from reading past the vertex
    // buffer.
    for (int index : source.triangles())
        indices.push_back(index >= 0 && static_cast<size_t>(index) < positions.size() ? static_cast<GLuint>(index) : 0u);
    m.indexCount = static_cast<GLsizei>(indices.size());

    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array remembers its index buffer, so this bind must happen while m.vao is bound;
    // drawMeshes then binds just the vertex array before drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(float) * 8;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 3));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 6));
    // Attributes 3 to 6 take the matrix columns and 7 the colour, and the divisor of 1 advances
    // them once per instance instead of once per vertex. Their pointers depend on the batch, so
    // drawMeshes sets them.
    for (GLuint attribute = 3; attribute <= 7; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    return m;
}

// A null or empty source gives the white texture. An upload binds the texture on the active unit,
// so callers select the unit first and bind the returned id themselves.
GLuint Renderer::Device::texture(const Texture2D* source) {
    if (!source || source->width() == 0 || source->height() == 0) return whiteTexture;
    GpuTexture& t = textures[source->instanceId()];
    t.lastUsed = frame;
    if (t.id && t.revision == source->revision()) return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    t.revision = source->revision();
    uploadRgba(t.id, *source);
    return t.id;
}

// Compares with the size the target really has. RenderTexture raises sizes below 1 to 1, so a
// request for 0 would never match and would make a new target on every call; callers therefore
// pass at least 1.
void Renderer::Device::ensureTarget(std::unique_ptr<RenderTexture>& target, int width, int height) {
    if (!target || target->width() != width || target->height() != height)
        target = std::make_unique<RenderTexture>(width, height, 24, "Frame");
}

// Writes the instances of the current draw list into the one shared buffer, replacing the previous
// camera's. It must run after drawList.build and before drawMeshes, whose batches refer to
// positions in this buffer.
void Renderer::Device::uploadInstances() {
    const auto& instances = drawList.instances();
    std::vector<float> data(instances.size() * 20);
    for (size_t i = 0; i < instances.size(); ++i) {
        std::copy_n(glm::value_ptr(instances[i].model), 16, data.data() + i * 20);
        const Color& c = instances[i].color;
        float* color = data.data() + i * 20 + 16;
        color[0] = c.r;
        color[1] = c.g;
        color[2] = c.b;
        color[3] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
    if (bytes > instanceCapacity) {
        // Grows to at least twice the old size so that slowly rising counts do not reallocate each
        // time: with room for 100 instances (8000 bytes), needing 101 (8080) allocates 16000.
        instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
}

// Draws the batches of one pass with the program the caller has made current. The shadow pass uses
// the batches that are not transparent, so faded meshes cast no shadow. Transparent batches are
// drawn in the order of the draw list, on which their blending depends.
void Renderer::Device::drawMeshes(MeshPass pass) {
    const bool transparent = pass == MeshPass::Transparent;
    int& passDrawCalls = pass == MeshPass::Shadow   ? stats.shadowDrawCalls
                         : pass == MeshPass::Opaque ? stats.opaqueDrawCalls
                                                    : stats.transparentDrawCalls;
    for (const DrawBatch& batch : drawList.batches()) {
        if (batch.transparent != transparent) continue;
        // The shadow pass draws the first casterCount instances of the run, so the draw list has
        // to place a batch's casters ahead of its other instances.
        const size_t count = pass == MeshPass::Shadow ? batch.casterCount : batch.instanceCount;
        if (count == 0) continue;
        // A faded textured mesh (a building that lets the player be seen) keeps the edges of its
        // faces, so it reads as a see-through building rather than a haze. Only the colour pass
        // draws transparent meshes, with the lit program.
        if (transparent) lit->set("uOutlineFaded", batch.texture ? 1 : 0);
        // An upload inside mesh() ends with no vertex array bound, so this call has to come before
        // glBindVertexArray.
        GpuMesh& m = mesh(*batch.mesh);
        // Unit 0 must be active before texture() runs, because an upload there binds to the active
        // unit, and unit 1 holds the shadow map during the lit passes.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture(batch.texture));
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Point the per-instance attributes at this batch's run of the shared instance buffer.
        const auto base = static_cast<uintptr_t>(batch.firstInstance) * kInstanceStride;
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + sizeof(float) * 4 * column));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, reinterpret_cast<void*>(base + sizeof(float) * 16));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats.drawCalls;
        ++passDrawCalls;
        if (pass == MeshPass::Shadow) stats.shadowCasters += static_cast<int>(count);
    }
    glBindVertexArray(0);
}

// Fills shadowDepth from the light's side and returns the matrix that the lit program needs to
// look it up. It leaves its own framebuffer and viewport bound, so the caller must set both again.
// light.direction must have length 1, because it is scaled by radius to place the eye.
void Renderer::Device::drawShadowMap(const DirectionalLight& light, Matrix4& lightViewProjection) {
    // An orthographic view along the light that holds every drawn mesh.
    const Bounds& box = drawList.bounds();
    // The half diagonal of the box, plus a margin of 1, fits at any light angle. Extents of (3, 4,
    // 0) give radius 6: the eye stands 12 units back, the far plane is at 24, and the box lies
    // between depths 7 and 17.
    const float radius = glm::length(box.extents) + 1.0f;
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // light uses Z instead of Y.
    const Vector3 up = std::abs(light.direction.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Matrix4 view = glm::lookAtLH(box.center - light.direction * radius * 2.0f, box.center, up);
    const Matrix4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.01f, radius * 4.0f);
    lightViewProjection = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // glClear leaves depth untouched while the depth mask is off, so the mask is stated here as
    // part of the pass; blending has no use in a pass without colour.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    shadow->use();
    shadow->set("uLightViewProjection", lightViewProjection);
    shadow->set("uViewProjection", lightViewProjection);
    drawMeshes(MeshPass::Shadow);
}

// Draws what uiList holds into the bound framebuffer. Blending, depth testing and culling are left
// to the caller, which lets world-space canvases be hidden by meshes while overlays ignore depth.
// An empty list returns before any state changes.
void Renderer::Device::drawUi(const Matrix4& viewProjection) {
    const auto& vertices = uiList.vertices();
    if (vertices.empty()) return;
    stats.uiVertices += static_cast<int>(vertices.size());
    // The callers hand the atlas to uiList.addCanvas before this point, so a revision raised while
    // text was laid out is uploaded here, ahead of the batches that sample it.
    if (atlasRevision != atlas.revision()) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        // The atlas has one byte per pixel, so the default alignment of 4 would misread rows whose
        // length is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        atlasRevision = atlas.revision();
    }
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
    if (bytes > uiCapacity) {
        uiCapacity = std::max<GLsizeiptr>(bytes, uiCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, uiCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    ui->use();
    ui->set("uViewProjection", viewProjection);
    ui->set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    // Batches are drawn in list order, so later ones cover earlier ones.
    for (const UiBatch& batch : uiList.batches()) {
        if (batch.vertexCount == 0) continue;
        // The atlas is a single-channel texture, so the program has to be told not to read it as a
        // colour.
        ui->set("uAlphaOnly", batch.kind == UiBatchKind::Glyphs ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, batch.kind == UiBatchKind::Glyphs    ? atlasTexture
                                     : batch.kind == UiBatchKind::Texture ? texture(batch.texture)
                                                                          : whiteTexture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex), static_cast<GLsizei>(batch.vertexCount));
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
    }
    glBindVertexArray(0);
}

// Draws sceneColor through the grading program into the bound framebuffer and viewport. Depth
// testing and blending must be off, as renderCamera leaves them, so that the result replaces what
// is there.
void Renderer::Device::drawPost(GLuint sceneColor, float aspect) {
    const PostProcessSettings settings = PostProcessSettings::evaluate();
    post->use();
    post->set("uScene", 0);
    // Settings are turned into factors here: exposure counts in stops, so 1 doubles the light; a
    // contrast or saturation of 20 becomes 1.2 and -100 becomes 0; a hue shift of 90 degrees
    // becomes 0.25 of a turn.
    post->set("uExposure", std::exp2(settings.postExposure));
    post->set("uContrast", 1.0f + settings.contrast / 100.0f);
    post->set("uColorFilter", Vector3(settings.colorFilter.r, settings.colorFilter.g, settings.colorFilter.b));
    post->set("uHueShift", settings.hueShift / 360.0f);
    post->set("uSaturation", 1.0f + settings.saturation / 100.0f);
    post->setMatrix3("uMixer", settings.channelMixer);
    post->set("uVignetteColor", Vector3(settings.vignetteColor.r, settings.vignetteColor.g, settings.vignetteColor.b));
    post->set("uVignetteCenter", settings.vignetteCenter);
    post->set("uVignetteIntensity", settings.vignetteIntensity);
    post->set("uVignetteSmoothness", settings.vignetteSmoothness);
    post->set("uVignetteRounded", settings.vignetteRounded ? 1 : 0);
    post->set("uAspect", aspect);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindVertexArray(emptyVao);
    // Three vertices with no buffer behind them.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.postDrawCalls;
}

// Renders one camera from culling to post-processing. shadowDrawn and lightViewProjection belong
// to the caller and pass from camera to camera, so a frame draws at most one shadow map, made for
// the first camera with something to draw, and the later cameras reuse it.
void Renderer::Device::renderCamera(Camera& camera, const std::vector<const Canvas*>& worldCanvases,
                                    const DirectionalLight& light, bool hasLight, bool& shadowDrawn,
                                    Matrix4& lightViewProjection) {
    RenderTexture& target = camera.targetTexture() ? *camera.targetTexture() : *frameTarget;
    const Rect& r = camera.rect;
    // The camera's rect is in fractions of the target: x = 0.25 on a target 1280 wide starts at
    // pixel 320. This offset is used only for the final draw, since the scene itself is drawn at
    // the origin of sceneTarget.
    const int x = static_cast<int>(std::lround(r.x * static_cast<float>(target.width())));
    const int y = static_cast<int>(std::lround(r.y * static_cast<float>(target.height())));
    const int width = std::max(1, camera.pixelWidth()), height = std::max(1, camera.pixelHeight());

    const Vector3 eye = camera.transform().position();
    const Matrix4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // The list is rebuilt for this camera's frustum and position, which makes the earlier contents
    // of the instance buffer outdated.
    drawList.build(World::current(), Frustum::fromViewProjection(viewProjection), eye, camera.transform().forward());
    stats.meshesDrawn += static_cast<int>(drawList.seenCount());
    stats.meshesCulled += static_cast<int>(drawList.culledCount());
    uploadInstances();
    if (hasLight && !shadowDrawn && !drawList.empty()) {
        drawShadowMap(light, lightViewProjection);
        shadowDrawn = true;
    }

    // Cameras share this target, so cameras of different sizes make it anew when they take turns
    // within a frame.
    ensureTarget(sceneTarget, width, height);
    // Bound after the shadow pass, which leaves its own framebuffer and viewport behind.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget->framebuffer());
    glViewport(0, 0, width, height);
    const Color& background = camera.backgroundColor;
    glClearColor(background.r, background.g, background.b, 1.0f);
    // The mask must be on for the depth part of the clear to work.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Color ambient = RenderSettings::ambientLight();
    lit->use();
    lit->set("uViewProjection", viewProjection);
    lit->set("uLightViewProjection", lightViewProjection);
    lit->set("uTexture", 0);
    lit->set("uShadowMap", 1);
    lit->set("uHasLight", hasLight ? 1 : 0);
    // Until a shadow map has been drawn, lightViewProjection is the caller's identity matrix, and
    // this flag tells the program that there is no shadow.
    lit->set("uHasShadow", shadowDrawn ? 1 : 0);
    lit->set("uLightDirection", light.direction);
    lit->set("uLightColor", light.color);
    lit->set("uAmbient", Vector3(ambient.r, ambient.g, ambient.b));
    lit->set("uCameraPosition", eye);
    lit->set("uFog", RenderSettings::fog() ? 1 : 0);
    const Color fog = RenderSettings::fogColor();
    lit->set("uFogColor", Vector3(fog.r, fog.g, fog.b));
    lit->set("uFogStart", RenderSettings::fogStartDistance());
    lit->set("uFogEnd", RenderSettings::fogEndDistance());
    const Color rim = RenderSettings::rimLight();
    lit->set("uRimColor", Vector3(rim.r, rim.g, rim.b));
    lit->set("uHasPoint", light.hasPoint ? 1 : 0);
    lit->set("uPointPosition", light.pointPosition);
    lit->set("uPointColor", light.pointColor);
    lit->set("uPointRange", light.pointRange);
    // The shadow map stays on unit 1 through the opaque and transparent passes, while drawMeshes
    // changes the texture on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // the engine's triangles turn clockwise seen from their front
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    drawMeshes(MeshPass::Opaque);

    // Faded meshes, sparks and world-space canvases blend over the opaque picture without hiding
    // one another through the depth buffer.
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the target stays opaque: alpha 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque meshes in front go on hiding what is drawn from here on.
    glDepthMask(GL_FALSE);
    lit->use();
    drawMeshes(MeshPass::Transparent);
    // Sparks and canvases are drawn whichever way their triangles turn, so a world-space canvas is
    // visible from behind too.
    glDisable(GL_CULL_FACE);

    uiList.clear();
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    // Sparks get the camera's right and up because their geometry is built for this view, which is
    // why uiList is filled again for each camera. They are added first, so canvases are painted
    // over them.
    for (ParticleEffect* effect : World::current().findObjectsOfType<ParticleEffect>()) uiList.addSparks(*effect, eye, right, up);
    for (const Canvas* canvas : worldCanvases) uiList.addCanvas(*canvas, atlas);
    drawUi(viewProjection);
    // Depth writes must be back on before the next depth clear, including the one in
    // RenderTexture::clear at the start of the next frame.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    // The viewport limits the post-processing draw to the camera's rect, so the pictures of other
    // cameras in the same target survive outside it.
    glViewport(x, y, width, height);
    drawPost(sceneTarget->colorTexture(), static_cast<float>(width) / static_cast<float>(height));
}

// Splits the canvases into those drawn inside the scene and those drawn over the finished frame.
// The root's render mode decides for a nested canvas as well, and modes other than WorldSpace
// count as overlays.
void Renderer::Device::collectCanvases(std::vector<const Canvas*>& overlays, std::vector<const Canvas*>& worldCanvases) {
    // Canvases that sort on their own: roots, and nested ones with their own sorting.
    for (Canvas* canvas : World::current().findObjectsOfType<Canvas>()) {
        if (!canvas->isActiveAndEnabled() || (!canvas->isRootCanvas() && !canvas->overrideSorting)) continue;
        (canvas->rootCanvas().renderMode == RenderMode::WorldSpace ? worldCanvases : overlays).push_back(canvas);
    }
    auto bySortingOrder = [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; };
    // A stable sort keeps canvases with equal sortingOrder in the order in which they were found,
    // so their overlap does not change through the sort.
    std::stable_sort(overlays.begin(), overlays.end(), bySortingOrder);
    std::stable_sort(worldCanvases.begin(), worldCanvases.end(), bySortingOrder);
}

// Takes the first active directional light and the first active point light with positive
// intensity and range; further ones are ignored. The result speaks for the directional light
// alone. `light` must come in with hasPoint false, or no point light is picked up.
bool Renderer::Device::findLight(DirectionalLight& light) {
    bool found = false;
    for (Light* l : World::current().findObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        if (l->type == LightType::Directional && !found) {
            // Normalised because drawShadowMap measures distances along this direction.
            light.direction = math::normalized(l->transform().forward());
            light.color = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
            found = true;
        } else if (l->type == LightType::Point && !light.hasPoint && l->intensity > 0.0f && l->range > 0.0f) {
            light.hasPoint = true;
            light.pointPosition = l->transform().position();
            light.pointColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
            light.pointRange = l->range;
        }
    }
    return found;
}

// Renders one camera outside the normal frame. A world must exist, which Renderer::renderCamera
// checks. The stats then describe this camera alone, overlay canvases are collected but not drawn,
// and no stale copies are freed.
void Renderer::Device::renderSingle(Camera& camera) {
    if (!initialised) initialise();
    ++frame;
    stats = FrameStats{};
    // A camera without its own texture draws into frameTarget, which is not cleared here, so the
    // rest of the last picture stays around its rect.
    if (!camera.targetTexture()) ensureTarget(frameTarget, std::max(1, Screen::width()), std::max(1, Screen::height()));
    Canvas::forceUpdateCanvases();
    std::vector<const Canvas*> overlays, worldCanvases;
    collectCanvases(overlays, worldCanvases);
    DirectionalLight light;
    const bool hasLight = findLight(light);
    bool shadowDrawn = false;
    Matrix4 lightViewProjection(1.0f);
    stats.cameras = 1;
    renderCamera(camera, worldCanvases, light, hasLight, shadowDrawn, lightViewProjection);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Renders a whole frame into frameTarget and leaves framebuffer 0 bound when it reaches the end.
// Canvases are updated before they are collected, and the lights are looked up once for all
// cameras.
void Renderer::Device::renderFrame(int width, int height) {
    if (!initialised) initialise();
    ++frame;
    stats = FrameStats{};
    ensureTarget(frameTarget, std::max(1, width), std::max(1, height));
    // Cleared before the world is checked, so a frame without a world is black instead of showing
    // the previous picture.
    frameTarget->clear(Color::black());
    World* world = World::currentOrNull();
    if (!world) return;
    Canvas::forceUpdateCanvases();

    std::vector<Camera*> cameras;
    for (Camera* camera : world->findObjectsOfType<Camera>())
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    // Cameras with a higher depth draw later and cover earlier ones where their rects overlap;
    // equal depths keep the order in which they were found.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    stats.cameras = static_cast<int>(cameras.size());

    std::vector<const Canvas*> overlays, worldCanvases;
    collectCanvases(overlays, worldCanvases);
    DirectionalLight light;
    const bool hasLight = findLight(light);

    bool shadowDrawn = false;
    Matrix4 lightViewProjection(1.0f);
    for (Camera* camera : cameras) renderCamera(*camera, worldCanvases, light, hasLight, shadowDrawn, lightViewProjection);

    // Overlay canvases are laid out in screen pixels.
    uiList.clear();
    for (const Canvas* canvas : overlays) uiList.addCanvas(*canvas, atlas);
    // Overlays are drawn straight into frameTarget after the cameras are done, so post-processing
    // does not touch them.
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget->framebuffer());
    glViewport(0, 0, frameTarget->width(), frameTarget->height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Maps (0, 0) to the bottom left corner and the screen size to the top right one. The viewport
    // has the size of frameTarget, so the interface is scaled if that differs from the screen.
    drawUi(glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f, static_cast<float>(Screen::height()), -1000.0f,
                      1000.0f));
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Free device copies of meshes and textures that are no longer drawn.
    for (auto it = meshes.begin(); it != meshes.end();) {
        // A copy last drawn in frame 10 goes in frame 131, when the difference is 121. The
        // unsigned subtraction stays right when the frame counter wraps. A source drawn again
        // later is simply uploaded anew.
        if (frame - it->second.lastUsed > kStaleFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kStaleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

Renderer::Renderer() : _device(std::make_unique<Device>()) {}
// Defined here, where Device is a complete type, as the unique_ptr needs for deleting it.
Renderer::~Renderer() = default;

Renderer& Renderer::current() { return Engine::current().service<Renderer>(); }

// Draw calls compile shader variants and start the driver's worker threads on first use; the
// driver keeps what that allocates (see DriverAllocations).
void Renderer::render(int width, int height) {
    const DriverAllocations driverWork;
    _device->renderFrame(width, height);
}

void Renderer::renderCamera(Camera& camera) {
    const DriverAllocations driverWork;
    // Without a world nothing is drawn, and the stats of the previous render remain.
    if (World::currentOrNull()) _device->renderSingle(camera);
}

// Stretches the last finished frame over the window's framebuffer, with linear filtering when the
// sizes differ. Before the first frame there is nothing to copy and the window is left as it is.
void Renderer::present(int windowWidth, int windowHeight) {
    if (!_device->frameTarget) return;
    // Reading and drawing are bound separately because the copy goes from one framebuffer to
    // another; the last line binds both to the window again.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _device->frameTarget->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, _device->frameTarget->width(), _device->frameTarget->height(), 0, 0, windowWidth,
                      windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the frame at its rendered size, whatever the size of the window. Before the first frame
// the result is a texture of 0 x 0.
std::shared_ptr<Texture2D> Renderer::readFrame() const {
    if (!_device->frameTarget) return std::make_shared<Texture2D>(0, 0);
    return _device->frameTarget->readPixels();
}

// Refers to the live counters, which the next render resets; copy them to compare frames.
const Renderer::FrameStats& Renderer::stats() const { return _device->stats; }

// Read when the first render loads its programs, so the asset root must be set by then.
std::filesystem::path Renderer::shaderFolder() { return AssetDatabase::root() / "shaders"; }

}  // namespace engine
