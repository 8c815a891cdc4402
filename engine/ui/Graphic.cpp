#include "engine/ui/Graphic.h"

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return sceneObject().getComponentInParent<Canvas>(true); }

}  // namespace engine

ENGINE_REFLECT_DEFINE(engine::Graphic)
ENGINE_REFLECT_DEFINE(engine::Image)
