#include "engine/ui/Text.h"

#include <algorithm>
#include <sstream>

#include "engine/reflect/ReflectDefine.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 Text::measure(int pointSize) const {
    std::istringstream lines(text);
    std::string line;
    float width = 0.0f;
    int count = 0;
    while (std::getline(lines, line)) {
        width = std::max(width, FontLibrary::measureLine(line, pointSize).x);
        ++count;
    }
    return {width, FontLibrary::lineHeight(pointSize) * static_cast<float>(std::max(count, 1))};
}

float Text::preferredWidth() const { return measure(fontSize).x; }
float Text::preferredHeight() const { return measure(fontSize).y; }

int Text::drawnFontSize() const {
    const RectTransform* rect = rectTransform();
    if (!resizeTextForBestFit || !rect) return fontSize;
    const Vector2 room = rect->rect().size();
    for (int size = resizeTextMaxSize; size > resizeTextMinSize; --size) {
        const Vector2 needed = measure(size);
        if (needed.x <= room.x && needed.y <= room.y) return size;
    }
    return resizeTextMinSize;
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Text)
