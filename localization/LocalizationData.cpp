/*
 * Builds the key-to-text lookup by joining two tables on their shared identifier. `loadDictionary`
 * first has `readBestCSV` choose the language table, then parses it and the keys table and pairs
 * their rows. Each way of failing logs its reason and returns an empty dictionary with `success`
 * false, which callers take as a sign to show the keys.
 */
#include "localization/LocalizationData.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"
#include "localization/LocalizationTable.h"

namespace Vexlo {

namespace {
// "pt-BR" gives "pt". Without a hyphen `find` returns npos and the whole code is kept, so "id"
// stays "id".
std::string languagePart(const std::string& code) { return code.substr(0, code.find('-')); }
}  // namespace

const engine::TextAsset* LocalizationData::getFile(const std::string& fileName) const {
    for (const auto& file : csvFiles)
        if (file && file->name() == fileName) return file.get();
    return nullptr;
}

std::string LocalizationData::readBestCSV(const std::string& languageCode, bool& success) const {
    const std::string language = languagePart(languageCode);
    const engine::TextAsset* remembered = nullptr;
    for (const auto& file : csvFiles) {
        if (!file) {
            engine::Log::warning("[LocalizationData::readBestCSV] A language table of '" + name() +
                                 "' is missing (its entry is empty); it is skipped.");
            continue;
        }
        if (file->name() == languageCode) {
            success = true;
            return file->text();
        }
        // Only remembered, as an exact match may still follow. For "pt-AO" with tables "pt-BR"
        // then "pt-PT", the later "pt-PT" wins; for "pt-BR" the exact name returns at once.
        if (languagePart(file->name()) == language) remembered = file.get();
    }
    success = remembered != nullptr;
    return remembered ? remembered->text() : std::string();
}

std::map<std::string, std::string> LocalizationData::loadDictionary(const std::string& languageCode, bool& success) const {
    std::map<std::string, std::string> dictionary;
    bool found = false;
    const std::string text = readBestCSV(languageCode, found);
    // Stays false through every early return below and turns true only once the dictionary is
    // filled.
    success = false;
    if (!found) {
        engine::Log::info("[LocalizationData::loadDictionary] No table of '" + name() + "' fits the language code '" +
                          languageCode + "'; texts are shown as authored.");
        return dictionary;
    }
    if (!keys) {
        engine::Log::warning("[LocalizationData::loadDictionary] The keys table of '" + name() +
                             "' is missing; texts are shown as authored.");
        return dictionary;
    }
    const LocalizationTable keyRows = LocalizationTable::parse(keys->text());
    const LocalizationTable texts = LocalizationTable::parse(text);
    if (keyRows.empty() || texts.empty()) {
        engine::Log::warning("[LocalizationData::loadDictionary] The " +
                             std::string(keyRows.empty() ? "keys table '" + keys->name() : "table for '" + languageCode) +
                             "' of '" + name() + "' holds no rows; texts are shown as authored.");
        return dictionary;
    }
    // Rows "12,Play" and "12,Jouer" give Play -> Jouer. An identifier with no translation adds no
    // entry, so that key is later shown as it is; one found only in the language table is ignored.
    // If two identifiers share a key, the later translated one wins.
    for (const auto& [identifier, key] : keyRows.rows())
        if (const std::string* translated = texts.find(identifier)) dictionary[key] = *translated;
    success = true;
    return dictionary;
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::LocalizationData)
