#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/reflect/ReflectDefine.h"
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

int Dropdown::clampValue(int value) const {
    return _options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::setValue(int value) {
    const int clamped = clampValue(value);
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
