#include "engine/ui/PointerEvents.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(engine::EventTrigger)
