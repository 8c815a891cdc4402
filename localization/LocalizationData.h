#pragma once
// The localization tables as a data asset: one keys table (identifier, key) shared by all
// languages and one table per language (identifier, text), each text file named by its language
// code ("ar", "pt-BR"). Builds the key -> text lookup for a device code.

#include <map>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"

namespace Vexlo {

class LocalizationData : public engine::DataAsset {
public:
    engine::Ref<engine::TextAsset> keys;
    std::vector<engine::Ref<engine::TextAsset>> csvFiles;

    /// The lookup for `languageCode` ("de-DE"); empty with `success` false when no table fits.
    std::map<std::string, std::string> loadDictionary(const std::string& languageCode, bool& success) const;
    [[nodiscard]] bool hasFile(const std::string& fileName) const { return getFile(fileName) != nullptr; }
    /// The first table named `fileName`, or null.
    [[nodiscard]] const engine::TextAsset* getFile(const std::string& fileName) const;
    /// The text of the table for `languageCode`: the one named exactly so, else the last one whose
    /// language part matches. Empty with `success` false when none does.
    std::string readBestCSV(const std::string& languageCode, bool& success) const;
    /// A language table the assets lack is left out (with a warning naming it); its language
    /// shows its keys unchanged and the other languages work. The keys table stays required.
    [[nodiscard]] std::vector<std::string> listsOfOptionalTexts() const override { return {"csvFiles"}; }

    ENGINE_REFLECT(LocalizationData, "Vexlo.LocalizationData", engine::DataAsset, keys, csvFiles)
};

}  // namespace Vexlo
