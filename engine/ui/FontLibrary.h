#pragma once
// Text measurement with SDL_ttf and the DejaVu Sans fonts (the bold cut for titles, the regular
// one for body text), one opened font per cut and point size.

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class FontStyle { Normal, Bold };

class FontLibrary {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Width and height in pixels of one line of UTF-8 text at `pointSize`. Zero (and an error
    /// logged once) when the font cannot be opened.
    [[nodiscard]] static Vector2 measureLine(const std::string& text, int pointSize,
                                             FontStyle style = FontStyle::Normal);
    /// Pixels from one line's baseline to the next at `pointSize`.
    [[nodiscard]] static float lineHeight(int pointSize, FontStyle style = FontStyle::Normal);
    /// Pixels from the top of a line to its baseline at `pointSize`.
    [[nodiscard]] static float ascent(int pointSize, FontStyle style = FontStyle::Normal);

    /// One character drawn white at `pointSize`: a cell as tall as the font's line, the glyph
    /// placed in it as it sits on the line. Coverage rows run from the top.
    struct GlyphImage {
        int width = 0;
        int height = 0;
        /// Pixels the pen moves on after this character.
        int advance = 0;
        std::vector<unsigned char> coverage;
    };
    /// False when the font cannot be opened or has nothing for the character.
    [[nodiscard]] static bool renderGlyph(char32_t codepoint, int pointSize, GlyphImage& out,
                                          FontStyle style = FontStyle::Normal);
};

}  // namespace engine
