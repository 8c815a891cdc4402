/*
 * Measures the label as drawn and positions icon and label from that width, again on every update.
 */
#include "ui/game/DynamicText.h"

#include "engine/platform/Screen.h"
#include "engine/reflect/ReflectDefine.h"
#include "engine/ui/Canvas.h"

float DynamicText::calculateSize() const {
    if (!textBox) return 0.0f;
    // Measure at the drawn size (best fit may shrink the label); the label itself is left as it was.
    engine::Text& label = *textBox;
    const int authored = label.fontSize;
    const bool bestFit = label.resizeTextForBestFit;
    // Best fit is switched off while measuring so that the drawn size is used as given; both
    // fields are restored below.
    label.fontSize = label.drawnFontSize();
    label.resizeTextForBestFit = false;
    const float width = label.preferredWidth();
    (void)label.preferredHeight();  // measured, not used
    label.fontSize = authored;
    label.resizeTextForBestFit = bestFit;
    return width;
}

void DynamicText::update() {
    if (!textBox || !flag) return;
    // Brings layout up to date before the text is measured.
    engine::Canvas::forceUpdateCanvases();
    const float w = calculateSize();
    const float h = flag->sizeDelta().x * 0.5f;
    const float shift = offset * static_cast<float>(engine::Screen::width()) * 0.5f;
    // For an icon 40 wide and text 200 wide, h is 20, putting the icon at -80 and the label at 20.
    // Setting the position afresh keeps the shift below from adding up over frames.
    flag->setAnchoredPosition({h - w * 0.5f, 0.0f});
    flag->translate({-shift, 0.0f, 0.0f}, engine::Space::World);
    auto* label = textBox->rectTransform();
    if (!label) return;
    label->setAnchoredPosition({h, 0.0f});
    label->translate({shift, 0.0f, 0.0f}, engine::Space::World);
}

ENGINE_REFLECT_DEFINE(DynamicText)
