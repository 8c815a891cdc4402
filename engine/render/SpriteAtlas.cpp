/*
 * Builds the sprites an atlas document lists when the atlas is enabled, all sharing one loaded
 * picture, and drops them when it is disabled; lookups by name search the sprites then held.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/reflect/ReflectDefine.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Texture2D.h"

namespace engine {

void SpriteAtlas::onEnable() {
    _picture = Texture2D::loadImage(AssetDatabase::root() / texture);
    _sprites.clear();
    for (const Entry& entry : sprites) {
        auto made = std::make_unique<Sprite>(entry.name, Rect{entry.rect.x, entry.rect.y, entry.rect.z, entry.rect.w});
        made->texture = _picture;
        made->border = entry.border;
        _sprites.push_back(std::move(made));
    }
}

void SpriteAtlas::onDisable() {
    // The atlas owns its sprites, so pointers got from sprite() end here.
    _sprites.clear();
    _picture.reset();
}

Sprite* SpriteAtlas::sprite(const std::string& name) const {
    for (const auto& made : _sprites)
        if (made->name() == name) return made.get();
    return nullptr;
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::SpriteAtlas::Entry)
ENGINE_REFLECT_DEFINE(engine::SpriteAtlas)
