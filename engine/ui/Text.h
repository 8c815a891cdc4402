#pragma once
// Text labels: the text, its size and alignment, and its measured preferred size.

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    /// Points (pixels at the canvas's scale).
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// With best fit the label draws at the largest size in [min, max] that fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    /// With word wrap a line that is wider than the rectangle breaks at its last space that
    /// fits (a single word wider than the rectangle stays whole); without it only line breaks
    /// in the text start new lines.
    bool wordWrap = false;

    /// The lines the label draws at `pointSize`, after line breaks and word wrap.
    [[nodiscard]] std::vector<std::string> lines(int pointSize) const;
    /// Width in pixels of the widest line at fontSize.
    [[nodiscard]] float preferredWidth() const;
    /// Height in pixels of all lines at fontSize (wrapped at the rectangle's width with word wrap).
    [[nodiscard]] float preferredHeight() const;
    /// The size the label draws at: fontSize, or with best fit the largest size in
    /// [resizeTextMinSize, resizeTextMaxSize] whose text fits the rectangle (the minimum when
    /// none does).
    [[nodiscard]] int drawnFontSize() const;

private:
    [[nodiscard]] Vector2 measure(int pointSize) const;

public:
    ENGINE_REFLECT(Text, "engine.Text", Graphic, text, fontSize, alignment, resizeTextForBestFit, resizeTextMinSize,
                   resizeTextMaxSize, wordWrap)
};

}  // namespace engine
