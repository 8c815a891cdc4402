#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <map>

#include "engine/base/Log.h"

namespace engine {

namespace {

/// Opened fonts for the whole run; closed at exit.
class FontCache {
public:
    ~FontCache() {
        for (auto& [key, font] : _fonts) TTF_CloseFont(font);
        if (_initialised) TTF_Quit();
    }

    TTF_Font* font(int pointSize, FontStyle style) {
        if (_failed) return nullptr;
        if (!_initialised) {
            if (TTF_Init() != 0) return fail("TTF_Init");
            _initialised = true;
        }
        const auto key = std::make_pair(style, pointSize);
        if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
        const char* path = style == FontStyle::Bold ? FontLibrary::kBoldFontPath : FontLibrary::kDefaultFontPath;
        TTF_Font* opened = TTF_OpenFont(path, pointSize);
        if (!opened) return fail(path);
        _fonts.emplace(key, opened);
        return opened;
    }

private:
    TTF_Font* fail(const std::string& what) {
        Log::error("[FontLibrary] Cannot open " + what + ": " + TTF_GetError());
        _failed = true;
        return nullptr;
    }

    std::map<std::pair<FontStyle, int>, TTF_Font*> _fonts;
    bool _initialised = false;
    bool _failed = false;
};

FontCache& cache() {
    static FontCache instance;
    return instance;
}

}  // namespace

Vector2 FontLibrary::measureLine(const std::string& text, int pointSize, FontStyle style) {
    TTF_Font* font = cache().font(std::max(1, pointSize), style);
    if (!font) return Vector2(0.0f);
    int width = 0;
    int height = 0;
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return Vector2(0.0f);
    if (text.empty()) height = TTF_FontHeight(font);
    return {static_cast<float>(width), static_cast<float>(height)};
}

float FontLibrary::ascent(int pointSize, FontStyle style) {
    TTF_Font* font = cache().font(std::max(1, pointSize), style);
    return font ? static_cast<float>(TTF_FontAscent(font)) : 0.0f;
}

bool FontLibrary::renderGlyph(char32_t codepoint, int pointSize, GlyphImage& out, FontStyle style) {
    TTF_Font* font = cache().font(std::max(1, pointSize), style);
    if (!font) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
    out = GlyphImage{};
    out.advance = advance;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;  // blanks have an advance and nothing to draw
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return false;
    out.width = surface->w;
    out.height = surface->h;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < out.width; ++x) out.coverage[static_cast<size_t>(y) * out.width + x] = row[x * 4 + 3];
    }
    SDL_FreeSurface(surface);
    return true;
}

float FontLibrary::lineHeight(int pointSize, FontStyle style) {
    TTF_Font* font = cache().font(std::max(1, pointSize), style);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.0f;
}

}  // namespace engine
