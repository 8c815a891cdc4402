#pragma once
// The saved record with the fields every game of the framework keeps. Before any reset the
// fields hold their authored values; a record made in code holds zeros and false.

#include <cstdint>

#include "persistence/BaseScriptableObject.h"

namespace Vexlo {

class BaseDataSO : public BaseScriptableObject {
public:
    int32_t level = 0;
    int32_t version = 0;
    int64_t firstLaunchTime = 0;
    int64_t initialPlayTime = 0;
    bool disableAds = false;
    bool disableHaptic = false;
    bool sound = false;

    /// level 1, version 0, times 0, switches off, sound on; logs "[BaseDataSO::reset]".
    void reset() override;

    ENGINE_REFLECT(BaseDataSO, "Vexlo.BaseDataSO", BaseScriptableObject, level, version, firstLaunchTime,
                   initialPlayTime, disableAds, disableHaptic, sound)
};

}  // namespace Vexlo

/// The game's saved record; the save database keeps it as its first saved asset.
class DataSO : public Vexlo::BaseDataSO {
public:
    ENGINE_REFLECT(DataSO, "DataSO", Vexlo::BaseDataSO)
};
