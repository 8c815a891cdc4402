/*
 * Queues device changes and replays them onto one lasting state, a frame at a time. The device
 * calls only append; nothing touches the state until takeFrame, which feeds changes from the front
 * to apply until one is refused. A refused change stays at the front and holds back everything
 * behind it, whatever the device, so the order of events survives.
 */
#include "engine/input/InputEventQueue.h"

#include <algorithm>
#include <set>

namespace engine {

// Items whose pressed state has already flipped in this frame; each may flip once per frame.
struct InputEventQueue::FrameChanges {
    std::set<int> fingers;
    std::set<MouseButton> buttons;
    std::set<KeyCode> keys;
};

void InputEventQueue::touchDown(int fingerId, const Vector2& position) {
    _pending.emplace_back(Touch{fingerId, position, Touch::Kind::Down});
}
void InputEventQueue::touchMove(int fingerId, const Vector2& position) {
    _pending.emplace_back(Touch{fingerId, position, Touch::Kind::Move});
}
void InputEventQueue::touchUp(int fingerId) { _pending.emplace_back(Touch{fingerId, Vector2(0.0f), Touch::Kind::Up}); }
void InputEventQueue::mousePosition(const Vector2& position) { _pending.emplace_back(MousePosition{position}); }
void InputEventQueue::mouseButton(MouseButton button, bool down) { _pending.emplace_back(Button{button, down}); }
void InputEventQueue::scroll(const Vector2& delta) { _pending.emplace_back(Scroll{delta}); }
void InputEventQueue::key(KeyCode key, bool down) { _pending.emplace_back(Key{key, down}); }
void InputEventQueue::axis(GamepadAxis axis, float value) { _pending.emplace_back(Axis{axis, value}); }
void InputEventQueue::clearAxes() { _pending.emplace_back(ClearAxes{}); }

namespace {

/// Adds or removes `item`; false when that would undo a change this frame already made to it.
template <class T>
bool toggle(std::set<T>& held, std::set<T>& changedThisFrame, const T& item, bool down) {
    // A repeat counts as taken, so it does not end the frame. For down, down, up of one key, the
    // first frame takes both downs and the next takes the up.
    if (held.contains(item) == down) return true;  // no change at all
    if (changedThisFrame.contains(item)) return false;
    changedThisFrame.insert(item);
    if (down) held.insert(item);
    else held.erase(item);
    return true;
}

}  // namespace

bool InputEventQueue::apply(const Change& change, FrameChanges& changed) {
    if (const auto* touch = std::get_if<Touch>(&change)) {
        auto& touches = _state.touches;
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const RawTouch& t) { return t.fingerId == touch->fingerId; });
        const bool isDown = it != touches.end();
        switch (touch->kind) {
            case Touch::Kind::Move:
                if (isDown) it->position = touch->position;
                return true;
            case Touch::Kind::Down:
                if (isDown) {
                    it->position = touch->position;
                    return true;
                }
                // A failed insert means this finger already lifted in this frame, so its new
                // landing waits.
                if (!changed.fingers.insert(touch->fingerId).second) return false;
                touches.push_back({touch->fingerId, touch->position});
                return true;
            case Touch::Kind::Up:
                if (!isDown) return true;
                if (!changed.fingers.insert(touch->fingerId).second) return false;
                // Erasing keeps the remaining fingers in landing order, so the front one is still
                // the oldest.
                touches.erase(it);
                return true;
        }
        return true;
    }
    if (const auto* mouse = std::get_if<MousePosition>(&change)) {
        _state.mousePosition = mouse->position;
        return true;
    }
    if (const auto* button = std::get_if<Button>(&change))
        return toggle(_state.mouseButtons, changed.buttons, button->button, button->down);
    if (const auto* key = std::get_if<Key>(&change)) return toggle(_state.keys, changed.keys, key->key, key->down);
    if (const auto* wheel = std::get_if<Scroll>(&change)) {
        // Summed, since several wheel changes may fall into one frame: 1 and then 2 give 3.
        _state.mouseScrollDelta += wheel->delta;
        return true;
    }
    if (const auto* axis = std::get_if<Axis>(&change)) {
        _state.axes[axis->axis] = axis->value;
        return true;
    }
    _state.axes.clear();  // ClearAxes
    return true;
}

RawInputState InputEventQueue::takeFrame() {
    // Cleared before the changes are applied, as the rest of the state carries over but wheel
    // movement must not.
    _state.mouseScrollDelta = Vector2(0.0f);
    // Starts empty, so the first waiting change is never refused and each call on a non-empty
    // queue makes progress.
    FrameChanges changed;
    while (!_pending.empty() && apply(_pending.front(), changed)) _pending.pop_front();
    return _state;
}

}  // namespace engine
