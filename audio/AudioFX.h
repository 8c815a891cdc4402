#pragma once
// The game's effect keys. NoSound and Counter come with the framework's test menu; the rest are
// the match's and the menus' sounds.

#include <string>

namespace Vexlo {

enum class AudioFX {
    NoSound = 0,
    Counter = 1,
    ShotShotgun,
    ShotPistol,
    ShotRifle,
    ShotGrenadeLauncher,
    GrenadeBlast,
    PickUp,
    Boost,
    Hit,
    Death,
    DayStinger,
    NightStinger,
    Win,
    Loss,
    ButtonClick,
};

/// The key's name ("Counter"), or its number for a value outside the list.
std::string toString(AudioFX key);

}  // namespace Vexlo
