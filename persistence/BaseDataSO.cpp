/*
 * Sets the starting values in memory only, leaving the save to the caller; `DataSO` inherits this
 * reset and adds no fields.
 */
#include "persistence/BaseDataSO.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"

namespace Vexlo {

void BaseDataSO::reset() {
    level = 1;
    version = 0;
    firstLaunchTime = 0;
    initialPlayTime = 0;
    disableAds = false;
    disableHaptic = false;
    sound = true;
    engine::Log::info("[BaseDataSO::reset]");
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::BaseDataSO)
ENGINE_REFLECT_DEFINE(DataSO)
