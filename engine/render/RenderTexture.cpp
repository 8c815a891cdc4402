/*
 * Manages a colour texture, an optional depth buffer and the framebuffer that joins them.
 * Construction only records the size; framebuffer() and colorTexture() call create() on first
 * need, with _framebuffer == 0 meaning that nothing exists yet. clear() and readPixels() go
 * through framebuffer() too, and both put back the binding they found, so they can be called
 * between other drawing steps.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/DriverAllocations.h"

namespace engine {

// Sizes below 1 become 1, so width() and height() can differ from what was asked for.
RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Object(std::move(name)), _width(std::max(1, width)), _height(std::max(1, height)), _depthBits(depthBits) {}

RenderTexture::~RenderTexture() {
    // A texture that was never used made no device objects, so it can be destroyed without a
    // graphics context.
    if (_framebuffer == 0) return;
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
}

// Restores the framebuffer binding but leaves _color bound on the active texture unit, so callers
// must bind their own texture afterwards.
void RenderTexture::create() {
    const DriverAllocations driverWork;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    // Any positive depthBits gets the same 24-bit format.
    if (_depthBits > 0) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    // A refusal is logged and the ids are kept, so creation is not tried again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("[RenderTexture] The graphics device refused a " + std::to_string(_width) + " x " +
                   std::to_string(_height) + " render target.");
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

unsigned RenderTexture::framebuffer() {
    if (_framebuffer == 0) create();
    return _framebuffer;
}

unsigned RenderTexture::colorTexture() {
    if (_framebuffer == 0) create();
    return _color;
}

void RenderTexture::clear(const Color& color) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
    glClearColor(color.r, color.g, color.b, color.a);
    // The depth part takes effect only while depth writes are enabled (glDepthMask).
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

std::shared_ptr<Texture2D> RenderTexture::readPixels(const Rect& area) const {
    // The far edges are clamped to at least x0 and y0, so a negative size becomes empty. On a
    // width of 100, x = -5 with width 20 reads columns 0 to 14.
    const int x0 = std::clamp(static_cast<int>(area.x), 0, _width), y0 = std::clamp(static_cast<int>(area.y), 0, _height);
    const int x1 = std::clamp(static_cast<int>(area.x + area.width), x0, _width);
    const int y1 = std::clamp(static_cast<int>(area.y + area.height), y0, _height);
    auto texture = std::make_shared<Texture2D>(x1 - x0, y1 - y0, Color::clear(), name());
    if (texture->width() == 0 || texture->height() == 0) return texture;
    std::vector<unsigned char> bytes(static_cast<size_t>(texture->width()) * texture->height() * 4);
    const DriverAllocations driverWork;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    // The cast is needed because framebuffer() may have to create the device objects first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, const_cast<RenderTexture*>(this)->framebuffer());
    // Rows must be packed without padding to match the width * 4 layout of bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, texture->width(), texture->height(), GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    std::vector<Color> pixels(bytes.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Color(bytes[i * 4] / 255.0f, bytes[i * 4 + 1] / 255.0f, bytes[i * 4 + 2] / 255.0f, bytes[i * 4 + 3] / 255.0f);
    texture->setPixels(std::move(pixels));
    return texture;
}

}  // namespace engine
