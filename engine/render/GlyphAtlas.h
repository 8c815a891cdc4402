#pragma once
// Characters of the UI font packed into one coverage image, each drawn once per point size, so a
// frame's text draws from a single texture. Rows are packed left to right, shelf by shelf; when
// the image is full it starts again empty (the next frames draw the characters back in).

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/FontLibrary.h"

namespace engine {

class GlyphAtlas {
public:
    static constexpr int kSize = 1024;

    struct Glyph {
        /// Texture coordinates of the cell (v grows upwards, as the device reads the image).
        Rect uv;
        /// Cell size in pixels at the rasterised point size.
        Vector2 size{0.0f};
        float advance = 0.0f;
    };

    /// The glyph of `codepoint` at `pointSize` in the cut `style`, drawn into the atlas on first
    /// use. Null when the font has nothing for it.
    const Glyph* glyph(char32_t codepoint, int pointSize, FontStyle style = FontStyle::Normal);

    /// Coverage, kSize x kSize, the first row being the bottom one of the texture.
    [[nodiscard]] const std::vector<unsigned char>& pixels() const { return _pixels; }
    /// Grows each time characters are added.
    [[nodiscard]] unsigned revision() const { return _revision; }

    /// The code points of UTF-8 text; malformed bytes read as U+FFFD.
    static std::u32string decodeUtf8(const std::string& text);

private:
    void reset();

    std::vector<unsigned char> _pixels = std::vector<unsigned char>(static_cast<size_t>(kSize) * kSize, 0);
    using Key = std::tuple<FontStyle, int, char32_t>;
    std::map<Key, Glyph> _glyphs;
    std::map<Key, bool> _missing;
    int _penX = 1;
    int _penY = 1;
    int _shelfHeight = 0;
    unsigned _revision = 0;
};

}  // namespace engine
