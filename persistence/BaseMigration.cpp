/*
 * Gives migration steps their version number, taken from the class name, and the order that
 * follows from it. Number parsing is strict: text has to be consumed to its last character or an
 * exception is raised, so a malformed name or value can't pass as a shorter number.
 */
#include "persistence/BaseMigration.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/reflect/ReflectDefine.h"
#include "engine/scene/SceneObject.h"

namespace Vexlo {

namespace {

std::string withoutUpperV(std::string name) {
    std::erase(name, 'V');
    return name;
}

}  // namespace

int parseVersionNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that doesn't fit, so "12a" yields 12 with stop
    // before the "a"; comparing stop with end is what rejects it.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        throw std::invalid_argument("'" + text + "' is not a 32-bit integer");
    return value;
}

std::string BaseMigration::migration(std::string, std::string) {
    throw std::logic_error("[BaseMigration::migration] " + reflectedType().name() + " does not implement migration.");
}

int BaseMigration::CompareTo(const BaseMigration& other) const {
    const int mine = parseVersionNumber(withoutUpperV(reflectedType().name()));
    const int theirs = parseVersionNumber(withoutUpperV(other.reflectedType().name()));
    // Class V101 against V99 compares 101 with 99 and gives 1, where comparing the names as text
    // would put V101 first.
    return mine > theirs ? 1 : mine < theirs ? -1 : 0;
}

std::string BaseMigration::ToString() const { return sceneObject().name(); }

double BaseMigration::ToDouble(const engine::Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        double result = 0;
        auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        // "1.5" is accepted, while "1.5kg" leaves stop short of the end and falls through to the
        // throw.
        if (!text.empty() && error == std::errc() && stop == text.data() + text.size()) return result;
    }
    throw std::invalid_argument("'" + value.dump() + "' is not a number");
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::BaseMigration)
