#pragma once
// The device's language and country, in the two-letter forms the localization tables are named
// by ("de" and "DE"). A source answers them: on the desktop the usual environment variables
// (LC_ALL, LC_MESSAGES, LANG), then the C library's locale; a phone's bridge can take its place.
// `--lang CODE` overrides whatever the source says.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    /// "de"; empty when unknown.
    [[nodiscard]] virtual std::string languageCode() = 0;
    /// "DE"; empty when unknown.
    [[nodiscard]] virtual std::string countryCode() = 0;
};

/// Reads the desktop's locale settings on every call.
class DesktopLocaleSource final : public LocaleSource {
public:
    [[nodiscard]] std::string languageCode() override { return read().language; }
    [[nodiscard]] std::string countryCode() override { return read().country; }

private:
    struct Codes {
        std::string language, country;
    };
    static Codes read();
};

struct LocaleCodes {
    std::string language;
    std::string country;
};

class SystemLocale {
public:
    /// The source in use: the override when one is set, else the installed source (the desktop's
    /// by default).
    [[nodiscard]] static LocaleSource& source();
    static void setSource(std::shared_ptr<LocaleSource> source);
    /// "de-DE", "de_DE.UTF-8" or "de"; empty clears the override. False (nothing changed) when
    /// the text does not start with a two- or three-letter language.
    [[nodiscard]] static bool setOverride(const std::string& code);
    /// "de_DE.UTF-8@euro", "de-DE" and "de" give ("de", "DE") and ("de", ""); "C", "POSIX" and
    /// texts that are no locale give nothing.
    [[nodiscard]] static std::optional<LocaleCodes> parse(std::string_view text);
};

}  // namespace engine

namespace engine {

/// Asks the Android bridge for the default locale (java.util.Locale.getDefault()), as a phone
/// does. Both references are released even when the bridge raises an error, which then reaches
/// the caller.
class AndroidLocaleSource final : public LocaleSource {
public:
    [[nodiscard]] std::string languageCode() override { return query("getLanguage"); }
    [[nodiscard]] std::string countryCode() override { return query("getCountry"); }

private:
    static std::string query(const std::string& method);
};

}  // namespace engine
