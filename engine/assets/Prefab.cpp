/*
 * Moves a parsed template into an immutable heap copy, destroyed here where Json is complete.
 */
#include "engine/assets/Prefab.h"

#include <nlohmann/json.hpp>

namespace engine {

Prefab::Prefab(std::string path, Json root) : Object(path), _path(std::move(path)), _root(std::make_unique<const Json>(std::move(root))) {}

Prefab::~Prefab() = default;

}  // namespace engine
