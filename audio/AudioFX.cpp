/*
 * Turns an effect key into its name through a table indexed by the key's number, so the table must
 * keep the order of the enumeration.
 */
#include "audio/AudioFX.h"

#include <array>

namespace Vexlo {

std::string toString(AudioFX key) {
    static constexpr std::array<const char*, 16> kNames = {
        "NoSound",      "Counter", "ShotShotgun", "ShotPistol", "ShotRifle", "ShotGrenadeLauncher",
        "GrenadeBlast", "PickUp",  "Boost",       "Hit",        "Death",     "DayStinger",
        "NightStinger", "Win",     "Loss",        "ButtonClick"};
    // A negative key wraps to a huge index, so the one bound check catches it: -1 gives "-1".
    const auto index = static_cast<size_t>(key);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int>(key));
}

}  // namespace Vexlo
