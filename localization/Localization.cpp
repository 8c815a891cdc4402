/*
 * Keeps one process-wide state that `init` fills and the other calls read. `init` asks the device
 * for its code, then has the data asset build the dictionary for that code; lookups afterwards use
 * this dictionary alone and never return to the asset. Lookups before `init` are valid and give
 * back the key.
 */
#include "localization/Localization.h"

#include <locale>

#include "engine/base/Log.h"
#include "engine/platform/SystemLocale.h"

namespace Vexlo {

const std::vector<std::string> Localization::debugLanguages = {
    "ar",    "da-DK", "de-DE", "es-ES", "fr-CA", "fr-FR", "hi-IN", "hu-HU", "id",    "it-IT", "iw-IL", "ja-JP",
    "ko-KR", "pl-PL", "pt-BR", "pt-PT", "ro",    "ru-RU", "sv-SE", "uk",    "vi",    "zh-CN", "as-QQ"};

// Built on first use, so it is ready even for static initialisers in other sources. The accessors
// hand out references into it, whose contents change with the next `init` or `reset`.
Localization::State& Localization::state() {
    static State s;
    return s;
}

void Localization::init(LocalizationData& localizationData) {
    State& s = state();
    s.localizationData = &localizationData;
    try {
        // Kept for `cultureInfo` only; the device code below picks the table.
        s.cultureInfo = std::locale("").name();
    } catch (const std::exception&) {
        s.cultureInfo.assign(1, 'C');  // an environment naming a locale the system lacks (assigning
                                        // the literal trips a g++ 12 false -Wrestrict at -O2)
    }
    s.languageCountryCode = LocalizationInterface::systemLanguageCountryCode();
    engine::Log::info("[Localization::languageCountryCode] Code: " + s.languageCountryCode);
    // Replaces both dictionary and flag, so a repeated `init` that finds no table also drops the
    // earlier texts.
    s.languageDict = localizationData.loadDictionary(s.languageCountryCode, s.isLocalizationAvailable);
}

std::string Localization::localized(const std::string& key) {
    const State& s = state();
    if (!s.isLocalizationAvailable) return key;
    auto it = s.languageDict.find(key);
    return it == s.languageDict.end() ? key : it->second;
}

const std::string& Localization::countryCode() { return state().languageCountryCode; }
bool Localization::isLocalizationAvailable() { return state().isLocalizationAvailable; }
const std::string& Localization::cultureInfo() { return state().cultureInfo; }
void Localization::reset() { state() = State{}; }

std::string LocalizationInterface::_getCode(const std::string& codeName) {
    engine::Log::info("Getting Language code: " + codeName);
    engine::LocaleSource& source = engine::SystemLocale::source();
    // Any name other than "getLanguage" asks for the country.
    const std::string result = codeName == "getLanguage" ? source.languageCode() : source.countryCode();
    engine::Log::info("Language code " + codeName + ": " + result);
    return result;
}

}  // namespace Vexlo
