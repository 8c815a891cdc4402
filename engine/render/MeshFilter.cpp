/*
 * Registers the mesh holder for reflection; its methods are inline.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/ReflectDefine.h"

ENGINE_REFLECT_DEFINE(engine::MeshFilter)
