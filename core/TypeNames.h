#pragma once
// Class names as the framework prints them in log lines.

#include <string>

#include "engine/base/TypeName.h"

namespace Vexlo {

/// The full name with "." between scopes, e.g. "Vexlo.Dispatcher".
template <class T>
std::string fullClassName() {
    const std::string scoped = engine::fullTypeName<T>();
    std::string name;
    name.reserve(scoped.size());
    for (size_t i = 0; i < scoped.size(); ++i) {
        if (scoped.compare(i, 2, "::") == 0) {
            name += '.';
            ++i;
        } else {
            name += scoped[i];
        }
    }
    return name;
}

/// The name without scopes, e.g. "Dispatcher".
template <class T>
std::string shortClassName() {
    return engine::shortTypeName<T>();
}

}  // namespace Vexlo
