#include "engine/assets/Prefab.h"

namespace engine {

Prefab::Prefab(std::string path, Json root) : Object(path), _path(std::move(path)), _root(std::move(root)) {}

}  // namespace engine
