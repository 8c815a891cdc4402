/*
 * Edits one kept device state and hands out a copy of it at each poll. Setters overwrite that
 * state directly, so a poll sees the latest values set before it.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

void ScriptedInputSource::touchDown(int fingerId, const Vector2& position) {
    auto& touches = _state.touches;
    auto it = std::find_if(touches.begin(), touches.end(), [&](const RawTouch& t) { return t.fingerId == fingerId; });
    if (it != touches.end())
        it->position = position;
    else
        touches.push_back({fingerId, position});
}

void ScriptedInputSource::touchMove(int fingerId, const Vector2& position) {
    // An unknown finger matches nothing and changes nothing.
    for (auto& t : _state.touches)
        if (t.fingerId == fingerId) t.position = position;
}

void ScriptedInputSource::touchUp(int fingerId) {
    std::erase_if(_state.touches, [&](const RawTouch& t) { return t.fingerId == fingerId; });
}

void ScriptedInputSource::setMouseButton(MouseButton button, bool down) {
    if (down)
        _state.mouseButtons.insert(button);
    else
        _state.mouseButtons.erase(button);
}

void ScriptedInputSource::setKey(KeyCode key, bool down) {
    if (down)
        _state.keys.insert(key);
    else
        _state.keys.erase(key);
}

RawInputState ScriptedInputSource::poll() {
    RawInputState frame = _state;
    // Cleared after the copy is made, so a wheel movement reaches one frame only.
    _state.mouseScrollDelta = Vector2(0.0f);
    return frame;
}

}  // namespace engine
