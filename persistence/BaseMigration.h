#pragma once
// One migration step. A concrete step is a subclass named V followed by a version number
// (V101), declared outside any namespace so that its full class name is just that:
//
//     class V101 : public Vexlo::BaseMigration {
//     public:
//         std::string migration(std::string json, std::string fileName) override;
//         ENGINE_REFLECT(V101, "V101", Vexlo::BaseMigration)
//     };

#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace Vexlo {

class IMigration {
public:
    virtual ~IMigration() = default;
    /// The upgraded JSON text of the record whose class name is `fileName`.
    virtual std::string migration(std::string json, std::string fileName) = 0;
};

class BaseMigration : public engine::Component, public IMigration {
public:
    /// Raises: each step overrides it.
    std::string migration(std::string json, std::string fileName) override;
    /// Compares the numbers of the two steps' class names (every "V" removed): 1, -1 or 0.
    /// Raises std::invalid_argument when a name has no number.
    [[nodiscard]] int CompareTo(const BaseMigration& other) const;
    /// The name of the scene object that carries the step.
    [[nodiscard]] std::string ToString() const;
    /// A JSON number or numeric text as a double; std::invalid_argument for anything else.
    [[nodiscard]] static double ToDouble(const engine::Json& value);

    ENGINE_REFLECT(BaseMigration, "Vexlo.BaseMigration", engine::Component)
};

/// `text` parsed whole as a 32-bit integer; std::invalid_argument when it is not one.
int parseVersionNumber(const std::string& text);

}  // namespace Vexlo
