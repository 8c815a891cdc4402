#pragma once
// Draws the current world with OpenGL 3.3: every enabled camera in rising depth (meshes lit by
// the first directional light with a shadow map, the ambient colour and fog; particle sparks;
// world-space canvases), each camera's picture through the post-processing pass, then the
// overlay canvases on top. The renderer is a service of the running engine; it needs the
// graphics context that the window (or an off-screen window) made current, from its first
// render until the engine ends.

#include <filesystem>
#include <memory>

#include "engine/render/Texture2D.h"

namespace engine {

class Renderer {
public:
    /// Edge of the square shadow map, pixels.
    static constexpr int kShadowMapSize = 2048;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The running engine's renderer (made on first use).
    static Renderer& current();

    /// Draws one frame of `width` x `height` pixels into the renderer's frame buffer.
    void render(int width, int height);
    /// Draws one camera alone into its target texture (or, without one, into the frame buffer),
    /// post-processing included; overlay canvases are not drawn. Pictures of one view use it.
    void renderCamera(class Camera& camera);
    /// Copies the last frame to the window's default framebuffer, scaled to its size.
    void present(int windowWidth, int windowHeight);
    /// The last frame's pixels (row 0 at the bottom). Empty before the first frame.
    [[nodiscard]] std::shared_ptr<Texture2D> readFrame() const;

    struct FrameStats {
        int cameras = 0;
        /// Every pass together, and each pass alone.
        int drawCalls = 0;
        int shadowDrawCalls = 0;
        int opaqueDrawCalls = 0;
        int transparentDrawCalls = 0;
        int uiDrawCalls = 0;
        int postDrawCalls = 0;
        /// Mesh instances the cameras drew, and those they left out as outside their view.
        int meshesDrawn = 0;
        int meshesCulled = 0;
        /// Mesh instances drawn into the shadow map.
        int shadowCasters = 0;
        int uiVertices = 0;
    };
    /// What the last frame drew.
    [[nodiscard]] const FrameStats& stats() const;

    /// The folder the shader files are read from: `<assets>/shaders`.
    [[nodiscard]] static std::filesystem::path shaderFolder();

private:
    struct Device;
    std::unique_ptr<Device> _device;
};

}  // namespace engine
