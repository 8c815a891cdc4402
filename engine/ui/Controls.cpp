/*
 * Turns pointer events into the behaviour of buttons, toggles and dropdowns. A click takes effect
 * only while the control is interactable. A button's down and up handlers merely set flags, and
 * its update then moves `_press` between 0 (rest) and 1 (fully pressed), from which scale and tint
 * are computed. Toggles and dropdowns store a new value before they notify listeners.
 */
#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/reflect/ReflectDefine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(sceneObject());
}

void Button::onPointerClick(PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    // The rest look is taken only from a button at rest. Pressing again while it is still rising
    // would otherwise record the shrunken scale as the new rest, and the button would get smaller
    // with repeated taps.
    if (_press <= 0.0f) {
        _restScale = transform().localScale();
        if (const Graphic* graphic = targetGraphic.get()) _restColor = graphic->color;
    }
    _held = true;
    _finishDip = false;
}

// Interactability is not asked here, so a button disabled during a press is still let go. A
// release at `_press` 0.3 sets `_finishDip`, and the dip runs on to 1 before rising, so a quick
// tap stays visible.
void Button::onPointerUp(PointerEventData&) {
    if (!_held) return;
    _held = false;
    _finishDip = _press < 1.0f;
}

// Unscaled time keeps the dip moving while the time scale is 0.
void Button::update() { advancePress(Time::unscaledDeltaTime()); }

void Button::advancePress(float seconds) {
    if (!_held && !_finishDip && _press <= 0.0f) return;
    // A step of 0.02 seconds with a duration of 0.1 moves `_press` by 0.2; a duration of zero or
    // less covers the whole way in one step.
    const float step = pressDuration > 0.0f ? seconds / pressDuration : 1.0f;
    const bool down = _held || _finishDip;
    _press = std::clamp(_press + (down ? step : -step), 0.0f, 1.0f);
    if (_press >= 1.0f) _finishDip = false;
    apply();
}

void Button::apply() {
    // Ease in and out, so the dip reads as a push rather than a jump.
    const float t = _press * _press * (3.0f - 2.0f * _press);
    transform().setLocalScale(_restScale * (1.0f + (pressedScale - 1.0f) * t));
    if (Graphic* graphic = targetGraphic.get()) {
        const float shade = 1.0f + (pressedTint - 1.0f) * t;
        // The alpha comes from the graphic, not from the rest colour, so a fade running during the
        // press is kept.
        graphic->color = Color{_restColor.r * shade, _restColor.g * shade, _restColor.b * shade, graphic->color.a};
    }
}

void Button::restore() {
    // Without a press there may be no recorded rest look, and applying it would overwrite the real
    // scale.
    if (_press <= 0.0f) return;
    _press = 0.0f;
    _held = _finishDip = false;
    apply();
}

void Button::onDisable() { restore(); }

void Toggle::setIsOn(bool value) {
    if (_isOn == value) return;
    _isOn = value;
    onValueChanged.invoke(_isOn);
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractable()) setIsOn(!_isOn);
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    _options.clear();
    _value = 0;
    refreshShownValue();
}

// The empty case is split off because std::clamp needs its upper bound not to be below the lower
// one. With 3 options, 7 becomes 2 and -1 becomes 0.
int Dropdown::clampValue(int value) const {
    return _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::setValue(int value) {
    const int clamped = clampValue(value);
    // Choosing the current value again still closes the list, but notifies nobody.
    _expanded = false;
    if (clamped == _value) return;
    _value = clamped;
    refreshShownValue();
    onValueChanged.invoke(_value);
}

void Dropdown::setValueWithoutNotify(int value) {
    _value = clampValue(value);
    refreshShownValue();
}

// Indexing relies on `_value` being within the options, which is why the setters clamp it and
// clearOptions resets it.
void Dropdown::refreshShownValue() {
    if (!captionText) return;
    captionText->text = _options.empty() ? std::string() : _options[static_cast<size_t>(_value)];
}

void Dropdown::onPointerClick(PointerEventData&) {
    if (isInteractable()) _expanded = !_expanded;
}

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Selectable)
ENGINE_REFLECT_DEFINE(engine::Button)
ENGINE_REFLECT_DEFINE(engine::Toggle)
ENGINE_REFLECT_DEFINE(engine::Dropdown)
