#pragma once
// Text measurement with SDL_ttf and the DejaVu Sans font, one opened font per point size.

#include <string>

#include "engine/base/Math.h"

namespace engine {

class FontLibrary {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// Width and height in pixels of one line of UTF-8 text at `pointSize`. Zero (and an error
    /// logged once) when the font cannot be opened.
    [[nodiscard]] static Vector2 measureLine(const std::string& text, int pointSize);
    /// Pixels from one line's baseline to the next at `pointSize`.
    [[nodiscard]] static float lineHeight(int pointSize);
};

}  // namespace engine
