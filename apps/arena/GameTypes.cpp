#include "apps/arena/GameTypes.h"

#include "core/Dispatcher.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "persistence/Database.h"
#include "ui/menu/UIManager.h"

namespace arena {

void registerGameTypes() {
    // The dispatcher is core's and declares no fields; documents name it by this class name.
    engine::registerType<Vexlo::Dispatcher>("Vexlo.Dispatcher");
}

}  // namespace arena
