#pragma once
// Interface texts by key in the device's language. Until `init` has found a table, every key is
// shown unchanged, so each label keeps the text it was authored with.

#include <map>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "localization/LocalizationData.h"

namespace Vexlo {

class Localization {
public:
    /// Chooses the device code, finds its table and builds the lookup. May be called again.
    static void init(LocalizationData& localizationData);
    /// The text for `key`, or `key` itself.
    [[nodiscard]] static std::string localized(const std::string& key);
    /// The device code `init` chose: language and country ("de-DE"), despite the name.
    [[nodiscard]] static const std::string& countryCode();
    /// Does nothing; the language is fixed at `init`.
    static void updateLanguage() {}
    [[nodiscard]] static bool isLocalizationAvailable();
    /// The user's locale as the C++ library names it when `init` ran.
    [[nodiscard]] static const std::string& cultureInfo();
    /// Back to the state before any `init` (tests).
    static void reset();

    /// The language codes offered for testing.
    static const std::vector<std::string> debugLanguages;

private:
    struct State {
        engine::Ref<LocalizationData> localizationData;
        std::string cultureInfo;
        std::string languageCountryCode;
        std::map<std::string, std::string> languageDict;
        bool isLocalizationAvailable = false;
    };
    static State& state();
};

/// The device's language and country through the platform's locale source.
class LocalizationInterface {
public:
    /// "de".
    [[nodiscard]] static std::string systemLanguageCode() { return _getCode("getLanguage"); }
    /// "DE".
    [[nodiscard]] static std::string systemCountryCode() { return _getCode("getCountry"); }
    /// "de-DE"; the language alone ("de") when the device names no country.
    [[nodiscard]] static std::string systemLanguageCountryCode() {
        const std::string language = systemLanguageCode();  // asked first, as the log shows
        const std::string country = systemCountryCode();
        return country.empty() ? language : language + "-" + country;
    }

private:
    static std::string _getCode(const std::string& codeName);
};

}  // namespace Vexlo
