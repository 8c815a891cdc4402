#pragma once
// Class names as the framework prints them in log lines.

#include <string>

#include "engine/base/TypeName.h"

namespace Vexlo {

/// The full name with "." between scopes, e.g. "Vexlo.Dispatcher".
template <class T>
std::string fullClassName() {
    std::string name = engine::fullTypeName<T>();
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
    return name;
}

/// The name without scopes, e.g. "Dispatcher".
template <class T>
std::string shortClassName() {
    return engine::shortTypeName<T>();
}

}  // namespace Vexlo
