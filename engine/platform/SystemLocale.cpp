/*
 * Turns locale text into language and country codes, and chooses the source that answers for them.
 * One shared state holds the installed source and an optional override. Installing a source while
 * an override is set shows no effect until the override is cleared. The desktop source falls back
 * step by step to English and US, while the Android source passes on the bridge's errors.
 */
#include "engine/platform/SystemLocale.h"

#include <cctype>
#include <clocale>
#include <cstdlib>

#include "engine/platform/AndroidBridge.h"

namespace engine {

namespace {

class FixedLocaleSource final : public LocaleSource {
public:
    explicit FixedLocaleSource(LocaleCodes codes) : _codes(std::move(codes)) {}
    std::string languageCode() override { return _codes.language; }
    std::string countryCode() override { return _codes.country; }

private:
    LocaleCodes _codes;
};

struct State {
    std::shared_ptr<LocaleSource> installed = std::make_shared<DesktopLocaleSource>();
    std::shared_ptr<LocaleSource> override;
};

State& state() {
    static State s;
    return s;
}

// True for empty text, which lets parse accept a language without a country.
bool allLetters(std::string_view text) {
    for (char c : text)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

DesktopLocaleSource::Codes DesktopLocaleSource::read() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // A value that does not parse, such as "C", passes the question to the next variable:
        // LC_ALL=C with LANG=de_DE.UTF-8 gives "de" and "DE".
        if (auto codes = SystemLocale::parse(value)) return {codes->language, codes->country};
    }
    // The C library's idea of the user's locale (the query leaves the program's own locale alone).
    if (const char* current = std::setlocale(LC_MESSAGES, nullptr)) {
        if (auto codes = SystemLocale::parse(current)) return {codes->language, codes->country};
    }
    return {"en", "US"};
}

std::optional<LocaleCodes> SystemLocale::parse(std::string_view text) {
    // Drops the encoding and modifier first, so "de_DE.UTF-8@euro" becomes "de_DE".
    text = text.substr(0, text.find_first_of(".@"));
    const size_t separator = text.find_first_of("_-");
    const std::string_view language = text.substr(0, separator);
    // Without the npos check, separator + 1 would wrap to 0 and the whole text would be taken as
    // the country.
    const std::string_view country = separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return std::nullopt;
    // All that follows the first separator must be letters, so "es-419" and "zh-Hans-CN" give
    // nothing.
    if (language == "C" || !allLetters(country)) return std::nullopt;
    LocaleCodes codes;
    for (char c : language) codes.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char c : country) codes.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return codes;
}

// The reference is good only while its source stays in place; setSource or setOverride may destroy
// the object behind it.
LocaleSource& SystemLocale::source() { return state().override ? *state().override : *state().installed; }

void SystemLocale::setSource(std::shared_ptr<LocaleSource> source) {
    // Null brings back the desktop source, so installed is never null and source() can dereference
    // it.
    state().installed = source ? std::move(source) : std::make_shared<DesktopLocaleSource>();
}

bool SystemLocale::setOverride(const std::string& code) {
    if (code.empty()) {
        state().override.reset();
        return true;
    }
    auto codes = parse(code);
    if (!codes) return false;
    state().override = std::make_shared<FixedLocaleSource>(*codes);
    return true;
}

}  // namespace engine

namespace engine {

std::string AndroidLocaleSource::query(const std::string& method) {
    AndroidBridge& bridge = AndroidBridge::current();
    const JavaRef localeClass = bridge.findClass("java.util.Locale");
    // Declared outside the try block so that the handler can release it; it is still empty there
    // if getDefault failed.
    JavaRef locale;
    try {
        locale = bridge.callStaticObjectMethod(localeClass, "getDefault", {});
        std::string code = bridge.callStringMethod(locale, method, {});
        bridge.release(locale);
        bridge.release(localeClass);
        return code;
    } catch (...) {
        if (locale) bridge.release(locale);
        if (localeClass) bridge.release(localeClass);
        throw;
    }
}

}  // namespace engine
