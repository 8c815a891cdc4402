#pragma once
// The platform's back action on a desktop: Escape (and a game controller's B button, which the
// window reports as Escape) closes the top popup, as a phone's back button does.

namespace engine {
class Engine;
}

namespace Vexlo {

class PopupBackAction {
public:
    /// Registers the check on the engine's Input phase, after the input poll.
    static void install(engine::Engine& engine);
};

}  // namespace Vexlo
