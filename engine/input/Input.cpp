/*
 * Keeps two raw snapshots of the devices, the previous frame's and the current one's, and answers
 * queries by comparing them. The state registers its own polling system with the engine when it is
 * constructed. Each poll shifts the current snapshot to previous, reads the source, and builds the
 * touch list by matching finger ids between the two. Button and key edges are worked out at query
 * time, so they hold until the next poll, and a second poll within a frame would lose them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

struct Input::State {
    State() {
        Engine::current().addSystem(
            FramePhase::Input, [] { Input::poll(); }, kPollOrder);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::shared_ptr<InputSource> source;
    RawInputState previous;
    RawInputState current;
    std::vector<Touch> touches;
    Vector2 lastPointerPosition{0.0f};
    /// Finger indexes of the previous and current touches, kept so a poll allocates nothing.
    std::vector<std::pair<int, size_t>> previousByFinger, currentByFinger;
};

Input::State& Input::state() { return Engine::current().service<State>(); }

void Input::setSource(std::shared_ptr<InputSource> source) { state().source = std::move(source); }

namespace {
/// Finger id and place of each touch, sorted by id and then place.
void indexByFinger(const std::vector<RawTouch>& touches, std::vector<std::pair<int, size_t>>& index) {
    index.clear();
    for (size_t i = 0; i < touches.size(); ++i) index.emplace_back(touches[i].fingerId, i);
    std::sort(index.begin(), index.end());
}
/// The first touch of the finger, as a search from the front would find it; null when none.
const RawTouch* findFinger(const std::vector<RawTouch>& touches, const std::vector<std::pair<int, size_t>>& index,
                           int fingerId) {
    // Place 0 is the lowest for a finger, so the search lands on its earliest entry: with (1,2),
    // (3,0), (3,1), finger 3 finds (3,0).
    const auto it = std::lower_bound(index.begin(), index.end(), std::pair<int, size_t>(fingerId, 0));
    return it != index.end() && it->first == fingerId ? &touches[it->second] : nullptr;
}
}  // namespace

void Input::poll() {
    State& s = state();
    // The old snapshot must be moved away before the source is read; the next line then gives the
    // moved-from member a fresh value.
    s.previous = std::move(s.current);
    s.current = s.source ? s.source->poll() : RawInputState{};

    // Fingers are matched by id through an index: a replayed frame may hold any number of them.
    indexByFinger(s.previous.touches, s.previousByFinger);
    indexByFinger(s.current.touches, s.currentByFinger);
    s.touches.clear();
    for (const RawTouch& now : s.current.touches) {
        // Began stands unless the finger was also in the previous snapshot. A finger going from
        // (10,10) to (13,10) gets delta (3,0) and Moved.
        Touch touch{now.fingerId, now.position, Vector2(0.0f), TouchPhase::Began};
        if (const RawTouch* before = findFinger(s.previous.touches, s.previousByFinger, now.fingerId)) {
            touch.deltaPosition = now.position - before->position;
            touch.phase = touch.deltaPosition == Vector2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touches.push_back(touch);
    }
    // Lifted fingers follow those still down, at their last position. They are gone from the
    // previous snapshot by the next poll, so Ended lasts one frame.
    for (const RawTouch& before : s.previous.touches)
        if (!findFinger(s.current.touches, s.currentByFinger, before.fingerId))
            s.touches.push_back({before.fingerId, before.position, Vector2(0.0f), TouchPhase::Ended});
    // Left alone when no finger is down, so the position of a release can still be read.
    if (!s.current.touches.empty()) s.lastPointerPosition = s.current.touches.front().position;
}

bool Input::pointerHeld() { return !state().current.touches.empty(); }
// Compares empty lists, not finger ids: if one finger lifts in the frame another lands, neither a
// press nor a release is reported.
bool Input::pointerPressedThisFrame() { return state().previous.touches.empty() && !state().current.touches.empty(); }
bool Input::pointerReleasedThisFrame() { return !state().previous.touches.empty() && state().current.touches.empty(); }
Vector2 Input::pointerPosition() { return state().lastPointerPosition; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
Touch Input::getTouch(int index) {
    const auto& touches = state().touches;
    // An index out of range yields a default Touch, whose phase is Began, so callers should check
    // touchCount() first.
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() { return state().touches; }

Vector2 Input::mousePosition() { return state().current.mousePosition; }
bool Input::getMouseButton(MouseButton button) { return state().current.mouseButtons.contains(button); }
bool Input::getMouseButtonDown(MouseButton button) {
    return state().current.mouseButtons.contains(button) && !state().previous.mouseButtons.contains(button);
}
bool Input::getMouseButtonUp(MouseButton button) {
    return !state().current.mouseButtons.contains(button) && state().previous.mouseButtons.contains(button);
}
Vector2 Input::mouseScrollDelta() { return state().current.mouseScrollDelta; }

bool Input::getKey(KeyCode key) { return state().current.keys.contains(key); }
bool Input::getKeyDown(KeyCode key) {
    return state().current.keys.contains(key) && !state().previous.keys.contains(key);
}
bool Input::getKeyUp(KeyCode key) { return !state().current.keys.contains(key) && state().previous.keys.contains(key); }
float Input::getAxis(GamepadAxis axis) {
    const auto& axes = state().current.axes;
    auto it = axes.find(axis);
    // Clamped here, so a source reporting 1.2 still reads as 1.
    return it == axes.end() ? 0.0f : std::clamp(it->second, -1.0f, 1.0f);
}

}  // namespace engine
