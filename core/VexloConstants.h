#pragma once
// The framework's own event names.

#include <string>

namespace Vexlo::VexloConstants {

struct Events {
    /// Data: bool (sound on). Listener: the audio manager.
    static inline const std::string SETTINGS_SOUND_STATE_CHANED = "SETTINGS_SOUND_STATE_CHANED";
    /// Data: JobScene. Listener: the time-based action manager.
    static inline const std::string ON_JOB_SCENE_CHANGE = "ON_JOB_SCENE_CHANGE";
};

}  // namespace Vexlo::VexloConstants
