/*
 * Splits a label's text into lines and measures them to answer how large the label is and what
 * size it draws at. Preferred size and best fit both go through measure, which calls lines, so
 * wrapping and measuring agree at any point size. Nothing is cached: each query splits and
 * measures the text again from the current fields and rectangle.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <sstream>

#include "engine/reflect/ReflectDefine.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// Appends `paragraph` to `out` as lines no wider than `room`, broken at spaces.
void wrapParagraph(const std::string& paragraph, float room, int pointSize, FontStyle fontStyle,
                   std::vector<std::string>& out) {
    std::string line;
    size_t start = 0;
    // The test is <= so that an empty paragraph still runs once and leaves one empty line.
    while (start <= paragraph.size()) {
        const size_t space = paragraph.find(' ', start);
        const size_t end = space == std::string::npos ? paragraph.size() : space;
        const std::string word = paragraph.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + " " + word;
        // A word that starts a line is taken without measuring, so an overlong word cannot loop or
        // leave an empty line before it.
        if (!line.empty() && FontLibrary::measureLine(longer, pointSize, fontStyle).x > room) {
            out.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    out.push_back(line);
}

}  // namespace

std::vector<std::string> Text::lines(int pointSize) const {
    const RectTransform* rect = rectTransform();
    const bool wrap = wordWrap && rect && rect->rect().width > 0.0f;
    std::vector<std::string> result;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (wrap) wrapParagraph(paragraph, rect->rect().width, pointSize, fontStyle, result);
        else result.push_back(paragraph);
    }
    // A text that ends in a line break has an empty last line.
    if (!text.empty() && text.back() == '\n') result.emplace_back();
    // Empty text counts as one line, so its height is one line height, not zero.
    if (result.empty()) result.emplace_back();
    return result;
}

Vector2 Text::measure(int pointSize) const {
    const std::vector<std::string> all = lines(pointSize);
    float width = 0.0f;
    for (const std::string& line : all) width = std::max(width, FontLibrary::measureLine(line, pointSize, fontStyle).x);
    return {width, FontLibrary::lineHeight(pointSize, fontStyle) * static_cast<float>(all.size())};
}

float Text::preferredWidth() const { return measure(fontSize).x; }
float Text::preferredHeight() const { return measure(fontSize).y; }

int Text::drawnFontSize() const {
    const RectTransform* rect = rectTransform();
    if (!resizeTextForBestFit || !rect) return fontSize;
    const Vector2 room = rect->rect().size();
    // Tries sizes from the largest down, wrapping anew at each one. The minimum is returned
    // unmeasured, also when the maximum is not above it.
    for (int size = resizeTextMaxSize; size > resizeTextMinSize; --size) {
        const Vector2 needed = measure(size);
        if (needed.x <= room.x && needed.y <= room.y) return size;
    }
    return resizeTextMinSize;
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Text)
