/*
 * Asks the C++ ABI for the readable form of a type's name, then cuts the namespaces off for the
 * short form.
 */
#include "engine/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string demangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free must release it; on failure
    // the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string shortTypeName(const std::type_info& type) {
    const std::string full = demangledName(type);
    // Drop the namespaces of the outermost name: "a::b::C<x::Y>" -> "C<x::Y>".
    const size_t templateStart = full.find('<');
    // Only the part before '<' is searched, so a "::" inside template arguments cannot be taken
    // for the outer scope.
    const std::string head = full.substr(0, templateStart);
    const size_t lastScope = head.rfind("::");
    if (lastScope == std::string::npos) return full;
    return full.substr(lastScope + 2);
}

}  // namespace engine
