#pragma once
// Localizes the text label of its object before its first frame. An empty key takes the label's
// authored text as the key (and keeps it).

#include <string>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Vexlo {

class TextLocalization : public engine::Component {
public:
    void start() override;
    /// Shows the text for `key`; the remembered key stays as it was.
    void updateLocalizationKey(const std::string& key);
    [[nodiscard]] const std::string& localizationKey() const { return _localizationKey; }

private:
    std::string _localizationKey;
    engine::Ref<engine::Text> _text;

public:
    ENGINE_REFLECT(TextLocalization, "Vexlo.TextLocalization", engine::Component, _localizationKey)
};

}  // namespace Vexlo
