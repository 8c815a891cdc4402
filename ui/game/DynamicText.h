#pragma once
// A label and an icon kept centred as a pair, whatever the label's text: the icon sits to the
// left of the label, each pushed apart by half of `offset` of the screen width. It lays itself
// out every frame.

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class DynamicText : public engine::Component {
public:
    engine::Ref<engine::Text> textBox;
    engine::Ref<engine::RectTransform> flag;
    /// Fraction of the screen width.
    float offset = 0.05f;

    /// Places the icon and the label.
    void update() override;
    /// The label's preferred width at the size it draws at (best fit included).
    [[nodiscard]] float calculateSize() const;

    ENGINE_REFLECT(DynamicText, "DynamicText", engine::Component, textBox, flag, offset)
};
