#pragma once
// Readable C++ type names for logs and messages.

#include <string>
#include <typeinfo>

namespace engine {

/// Demangled name with namespaces, e.g. "Vexlo::Dispatcher".
std::string demangledName(const std::type_info& type);
/// The name without namespaces and template arguments' namespaces kept, e.g. "Dispatcher".
std::string shortTypeName(const std::type_info& type);

template <class T>
std::string fullTypeName() {
    return demangledName(typeid(T));
}

template <class T>
std::string shortTypeName() {
    return shortTypeName(typeid(T));
}

}  // namespace engine
