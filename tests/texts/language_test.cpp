// The one rule that chooses the language, over a made-up environment.
#include "texts/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zorvanel {
namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

// Runs ChooseLanguage over a lookup that reads only the given map, so the real environment never
// reaches a case; the interface language stays empty unless a test passes one.
Language ChosenIn(const Environment& variables, const std::optional<std::string>& interfaceLanguage = std::nullopt) {
  return ChooseLanguage(
      [&](std::string_view name) -> std::optional<std::string> {
        // The map's std::less<> comparator lets find take the string_view name directly, with no
        // std::string key built for it.
        const auto found = variables.find(name);
        // A name missing from the map reads as unset (nullopt), which is not the same as a name
        // set to "": cases such as LangEmpty and EmptyAllSkipped need both kinds.
        if (found == variables.end()) return std::nullopt;
        return found->second;
      },
      interfaceLanguage);
}

struct LanguageCase {
  // Becomes the test's name suffix through the generator below, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  Environment variables;
  Language expected;
};

// The precedence these cases fix: ZORVANEL_LANGUAGE first (only "zh" and "en" decide; "" and "fr"
// fall through), then LANGUAGE, where only the first colon-separated entry counts, so
// "en_GB:zh_CN" gives English over a Chinese LANG; then LC_ALL, LC_MESSAGES and LANG. An empty
// value is skipped, any "zh" locale is Chinese, every other locale is English, and nothing set is
// English.
const LanguageCase kCases[] = {
    {"NothingSet", {}, Language::English},
    {"LangChinese", {{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"LangTaiwan", {{"LANG", "zh_TW.UTF-8"}}, Language::Chinese},
    {"LangBareZh", {{"LANG", "zh"}}, Language::Chinese},
    {"LangEnglish", {{"LANG", "en_US.UTF-8"}}, Language::English},
    {"LangC", {{"LANG", "C"}}, Language::English},
    {"LangPosix", {{"LANG", "POSIX"}}, Language::English},
    {"LangGerman", {{"LANG", "de_DE.UTF-8"}}, Language::English},
    {"LangEmpty", {{"LANG", ""}}, Language::English},
    {"MessagesOverLang", {{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::Chinese},
    {"MessagesOverLangToEnglish", {{"LC_MESSAGES", "C"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
    {"AllOverMessages", {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, Language::English},
    {"AllOverLang", {{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "C"}}, Language::Chinese},
    {"EmptyAllSkipped", {{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"EmptyMessagesSkipped", {{"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"LanguageOverAll", {{"LANGUAGE", "zh_CN"}, {"LC_ALL", "en_US.UTF-8"}}, Language::Chinese},
    {"LanguageFirstEntryOnly", {{"LANGUAGE", "en_GB:zh_CN"}, {"LANG", "zh_CN.UTF-8"}}, Language::English},
    {"LanguageListStartingChinese", {{"LANGUAGE", "zh_TW:en"}, {"LANG", "C"}}, Language::Chinese},
    {"EmptyLanguageSkipped", {{"LANGUAGE", ""}, {"LC_ALL", "zh_CN.UTF-8"}}, Language::Chinese},
    {"LanguageWithEmptyFirstEntrySkipped", {{"LANGUAGE", ":zh_CN"}, {"LANG", "en_US.UTF-8"}}, Language::English},
    {"OwnVariableChinese", {{"ZORVANEL_LANGUAGE", "zh"}, {"LC_ALL", "en_US.UTF-8"}}, Language::Chinese},
    {"OwnVariableEnglish",
     {{"ZORVANEL_LANGUAGE", "en"}, {"LANGUAGE", "zh_CN"}, {"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "zh_CN.UTF-8"}},
     Language::English},
    {"EmptyOwnVariableSkipped", {{"ZORVANEL_LANGUAGE", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"UnknownOwnVariableFallsToLocale", {{"ZORVANEL_LANGUAGE", "fr"}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
};

class LanguageRuleTest : public ::testing::TestWithParam<LanguageCase> {};

// Each case runs with no interface language, so only the variables decide.
TEST_P(LanguageRuleTest, ChoosesTheLanguage) { EXPECT_EQ(ChosenIn(GetParam().variables), GetParam().expected); }

// gtest rejects a duplicate or malformed generated name, so a new case with a repeated or spaced
// name fails instantiation.
INSTANTIATE_TEST_SUITE_P(Environments, LanguageRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the system keeps the user's interface language (Windows), it decides
// after ZORVANEL_LANGUAGE, and the locale variables (which Wine, for one,
// passes on from Linux) have no say.
TEST(LanguageRuleTest, TheInterfaceLanguageComesAfterTheOwnVariableAndBeforeTheLocale) {
  // Both LANG and LC_ALL are Chinese here, yet "en-US" from the system still gives English.
  const Environment chineseLocale{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}};
  EXPECT_EQ(ChosenIn(chineseLocale, "en-US"), Language::English);
  EXPECT_EQ(ChosenIn({{"LANG", "en_US.UTF-8"}}, "zh-CN"), Language::Chinese);
  // Interface codes are hyphenated ("zh-TW", "zh-CN"), and any of them starting with "zh" gives
  // Chinese.
  EXPECT_EQ(ChosenIn({}, "zh-TW"), Language::Chinese);
  EXPECT_EQ(ChosenIn({}, "zh"), Language::Chinese);
  EXPECT_EQ(ChosenIn({}, "de-DE"), Language::English);
  // The own variable beats the interface language in both directions, as this line and the next
  // show.
  EXPECT_EQ(ChosenIn({{"ZORVANEL_LANGUAGE", "en"}}, "zh-CN"), Language::English);
  EXPECT_EQ(ChosenIn({{"ZORVANEL_LANGUAGE", "zh"}}, "en-US"), Language::Chinese);
  // An empty own variable is skipped, so the interface language decides.
  EXPECT_EQ(ChosenIn({{"ZORVANEL_LANGUAGE", ""}}, "en-US"), Language::English);
}

}  // namespace
}  // namespace zorvanel
