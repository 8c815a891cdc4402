/*
 * Packs rendered glyphs into one square coverage image and decodes the UTF-8 text that names them.
 * Glyphs fill shelves from left to right, each shelf as tall as its tallest glyph; a full atlas is
 * emptied and refilled on demand. The revision rises whenever the pixels change.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/ui/FontLibrary.h"

namespace engine {

const GlyphAtlas::Glyph* GlyphAtlas::glyph(char32_t codepoint, int pointSize, FontStyle style) {
    const Key key{style, pointSize, codepoint};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    // Failures are remembered, so they are not rendered again; reset keeps this record.
    if (_missing.count(key)) return nullptr;

    FontLibrary::GlyphImage image;
    // The two spare texels are the gaps around a glyph. Anything passing this test fits an empty
    // atlas, so the retry after a reset ends.
    if (!FontLibrary::renderGlyph(codepoint, pointSize, image, style) || image.width > kSize - 2 || image.height > kSize - 2) {
        _missing[key] = true;
        return nullptr;
    }
    if (_penX + image.width + 1 > kSize) {
        _penX = 1;
        _penY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    if (_penY + image.height + 1 > kSize) {
        // Drops every cached glyph, so pointers returned earlier become invalid.
        reset();
        return glyph(codepoint, pointSize, style);
    }
    // The image's rows run from the top; the atlas keeps the device's order (bottom first), so
    // each row lands mirrored in its cell.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.coverage.begin() + static_cast<long>(y) * image.width, image.width,
                    _pixels.begin() + static_cast<long>(_penY + image.height - 1 - y) * kSize + _penX);
    Glyph g;
    constexpr float size = static_cast<float>(kSize);
    g.uv = Rect{_penX / size, _penY / size, image.width / size, image.height / size};
    g.size = Vector2(static_cast<float>(image.width), static_cast<float>(image.height));
    g.advance = static_cast<float>(image.advance);
    _penX += image.width + 1;
    _shelfHeight = std::max(_shelfHeight, image.height);
    ++_revision;
    return &_glyphs.emplace(key, g).first->second;
}

void GlyphAtlas::reset() {
    std::fill(_pixels.begin(), _pixels.end(), 0);
    _glyphs.clear();
    _penX = _penY = 1;
    _shelfHeight = 0;
    ++_revision;
}

std::u32string GlyphAtlas::decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes, or -1 when it cannot
        // start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // A broken sequence skips only its first byte, so a valid character following it is still
        // decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace engine
