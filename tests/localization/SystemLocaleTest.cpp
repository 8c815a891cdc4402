// The desktop's locale as language and country codes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/SystemLocale.h"

namespace {

struct LocaleCase {
    const char* text;
    const char* language;  // null: not a locale
    const char* country;
};

class LocaleParseTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleParseTest, ReadsTheLanguageAndCountry) {
    const auto codes = engine::SystemLocale::parse(GetParam().text);
    // A null language marks a text that parse must turn down. The return is needed because the
    // optional is then empty and a null pointer cannot be compared with a string.
    if (!GetParam().language) {
        EXPECT_FALSE(codes) << GetParam().text;
        return;
    }
    // ASSERT stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(codes) << GetParam().text;
    EXPECT_EQ(codes->language, GetParam().language);
    EXPECT_EQ(codes->country, GetParam().country);
}

// The encoding after a dot and the modifier after an at sign are dropped, both separators work,
// and "fr-ca" must give "CA". A bare "ar" is still a locale, with an empty country.
INSTANTIATE_TEST_SUITE_P(Texts, LocaleParseTest,
                         ::testing::Values(LocaleCase{"de_DE.UTF-8", "de", "DE"}, LocaleCase{"pt_BR", "pt", "BR"},
                                           LocaleCase{"de_DE@euro", "de", "DE"}, LocaleCase{"fr-ca", "fr", "CA"},
                                           LocaleCase{"ar", "ar", ""}, LocaleCase{"C", nullptr, nullptr},
                                           LocaleCase{"C.UTF-8", nullptr, nullptr}, LocaleCase{"POSIX", nullptr, nullptr},
                                           LocaleCase{"", nullptr, nullptr}, LocaleCase{"1234", nullptr, nullptr}));

class EnvironmentGuard {
public:
    EnvironmentGuard() {
        // A variable that is not set leaves its slot empty, which the destructor turns into
        // unsetenv instead of an empty value.
        for (const char* name : kNames)
            if (const char* value = std::getenv(name)) saved[index(name)] = value;
    }
    ~EnvironmentGuard() {
        for (const char* name : kNames) {
            if (saved[index(name)]) ::setenv(name, saved[index(name)]->c_str(), 1);
            else ::unsetenv(name);
        }
        (void)engine::SystemLocale::setOverride("");
    }
    // A copy would put the environment back a second time when it is destroyed.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    static size_t index(const char* name) {
        for (size_t i = 0; i < 3; ++i)
            if (std::string(kNames[i]) == name) return i;
        return 0;
    }
    std::optional<std::string> saved[3];
};

TEST(DesktopLocale, LcAllWinsThenLcMessagesThenLangAndTheOverrideWinsOverAll) {
    EnvironmentGuard guard;
    ::setenv("LANG", "it_IT.UTF-8", 1);
    ::setenv("LC_MESSAGES", "sv_SE.UTF-8", 1);
    ::unsetenv("LC_ALL");
    // The reference is taken once, yet later answers follow each setenv, so the source must not
    // keep its first reading.
    engine::LocaleSource& source = engine::SystemLocale::source();
    EXPECT_EQ(source.languageCode(), "sv");
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(source.languageCode(), "ko");
    EXPECT_EQ(source.countryCode(), "KR");
    ::setenv("LC_ALL", "C", 1);  // no language: the next variable answers
    EXPECT_EQ(source.languageCode(), "sv");
    ASSERT_TRUE(engine::SystemLocale::setOverride("de-DE"));
    EXPECT_EQ(engine::SystemLocale::source().languageCode(), "de");
    EXPECT_EQ(engine::SystemLocale::source().countryCode(), "DE");
    // A text that does not parse is refused and leaves the earlier override "de-DE" in force.
    EXPECT_FALSE(engine::SystemLocale::setOverride("??"));
    EXPECT_EQ(engine::SystemLocale::source().languageCode(), "de");
}

}  // namespace
