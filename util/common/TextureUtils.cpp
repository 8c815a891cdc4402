// The texture helpers of Utils: pictures of a camera's view and the pixels of a sprite.

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Graphic.h"
#include "util/common/Utils.h"

namespace Vexlo::Utility {

std::shared_ptr<engine::Texture2D> Utils::getScreenshot(const engine::Camera& camera) {
    const auto& target = camera.targetTexture();
    if (!target) {
        engine::Log::error("[Utils::getScreenshot] The camera '" + camera.sceneObject().name() +
                           "' renders into no texture.");
        return nullptr;
    }
    // Nothing is rendered here; the pixels are those the target already holds.
    return target->readPixels();
}

std::filesystem::path Utils::makeSquarePngFromOurVirtualThingy(engine::Camera& camera) {
    // Aspect and target must both be set before the render, so that the view fills the square
    // picture undistorted.
    camera.setAspect(1.0f);
    auto target = std::make_shared<engine::RenderTexture>(kSquarePictureSize, kSquarePictureSize, 24);
    camera.setTargetTexture(target);
    engine::Renderer::current().renderCamera(camera);
    auto picture = target->readPixels();
    // The local pointer keeps the target alive after the camera lets go of it. Detaching before
    // the save means that a failed save leaves the camera without a target as well.
    camera.setTargetTexture(nullptr);
    const std::filesystem::path file = engine::DataFolder::path() / kSquarePictureFile;
    if (!picture->savePng(file)) return {};
    return file;
}

std::shared_ptr<const engine::Texture2D> Utils::textureFromSprite(const engine::Sprite& sprite) {
    const auto& texture = sprite.texture;
    if (!texture) return nullptr;
    // The shared texture itself is returned, not a copy, which is why the result is const.
    if (static_cast<int>(sprite.rect.width) == texture->width()) return texture;
    // Fractions of the rectangle are dropped: a corner at 32.7 starts at pixel 32.
    const int x0 = static_cast<int>(sprite.rect.x), y0 = static_cast<int>(sprite.rect.y);
    auto part = std::make_shared<engine::Texture2D>(static_cast<int>(sprite.rect.width),
                                                    static_cast<int>(sprite.rect.height), engine::Color::clear(),
                                                    sprite.name());
    std::vector<engine::Color> pixels;
    pixels.reserve(static_cast<size_t>(part->width()) * part->height());
    // Pixels are gathered row by row with x running fastest. A 2 x 2 rectangle at (10, 20) reads
    // (10, 20), (11, 20), (10, 21), (11, 21), and the new texture must be filled in that same
    // order.
    for (int y = 0; y < part->height(); ++y)
        for (int x = 0; x < part->width(); ++x) pixels.push_back(texture->getPixel(x0 + x, y0 + y));
    part->setPixels(std::move(pixels));
    return part;
}

std::shared_ptr<engine::Sprite> Utils::convertToSprite(std::shared_ptr<const engine::Texture2D> texture) {
    const float width = texture ? static_cast<float>(texture->width()) : 0.0f;
    const float height = texture ? static_cast<float>(texture->height()) : 0.0f;
    // A null texture still yields a sprite, with an empty name and a zero-sized rectangle. Name
    // and size have to be read before the move below, which leaves the parameter empty.
    auto sprite = std::make_shared<engine::Sprite>(texture ? texture->name() : std::string(),
                                                   engine::Rect{0.0f, 0.0f, width, height});
    sprite->texture = std::move(texture);
    sprite->pivot = engine::Vector2(0.0f, 0.0f);
    sprite->pixelsPerUnit = 100.0f;
    return sprite;
}

}  // namespace Vexlo::Utility
