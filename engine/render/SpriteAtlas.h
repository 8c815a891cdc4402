#pragma once
// A picture holding many sprites, and where each lies in it: a data asset whose document names
// the image and lists the sprites' rectangles and nine-slice borders. Documents reach one sprite
// as {"asset": "ui/Atlas.asset.json", "part": "button"}. scripts/art/make-atlas.py writes both
// the picture and the document.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

class SpriteAtlas : public DataAsset {
public:
    struct Entry {
        std::string name;
        /// Pixels from the picture's lower left: x, y, width, height.
        Vector4 rect{0.0f};
        /// Left, bottom, right, top pixels kept unstretched when sliced.
        Vector4 border{0.0f};
        ENGINE_REFLECT_STRUCT(Entry, "engine.SpriteAtlas.Entry", name, rect, border)
    };

    /// The picture, relative to the assets folder.
    std::string texture;
    std::vector<Entry> sprites;

    /// Loads the picture and makes the sprites (a missing picture gives the placeholder).
    void onEnable() override;
    void onDisable() override;
    /// The sprite of that name, or null.
    [[nodiscard]] Sprite* sprite(const std::string& name) const;
    Object* part(const std::string& name) override { return sprite(name); }
    [[nodiscard]] const std::shared_ptr<Texture2D>& picture() const { return _picture; }

private:
    std::shared_ptr<Texture2D> _picture;
    std::vector<std::unique_ptr<Sprite>> _sprites;

public:
    ENGINE_REFLECT(SpriteAtlas, "engine.SpriteAtlas", DataAsset, texture, sprites)
};

}  // namespace engine
