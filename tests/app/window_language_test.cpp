// The window's language: a remembered pick over the environment's rule, kept
// as the code the environment variable takes.
#include "app/window_language.h"

#include <gtest/gtest.h>

#include "support/memory_user_store.h"

namespace zorvanel {
namespace {

using testing::MemoryUserStore;

TEST(WindowLanguage, ARememberedPickWinsOverTheEnvironment) {
  struct Case {
    std::optional<std::string> stored;
    Language ofEnvironment;
    Language expected;
  };
  const Case cases[] = {
      {std::nullopt, Language::English, Language::English},
      {std::nullopt, Language::Chinese, Language::Chinese},
      {"zh", Language::English, Language::Chinese},
      {"en", Language::Chinese, Language::English},
      {"", Language::Chinese, Language::Chinese},       // emptied by hand
      {"fr", Language::English, Language::English},     // a column no build here has
      {"zh_CN", Language::English, Language::English},  // a locale is no language code
  };
  for (const Case& row : cases) {
    MemoryUserStore store;
    store.value = row.stored;
    EXPECT_EQ(StartingLanguage(store, row.ofEnvironment), row.expected) << row.stored.value_or("(none)");
  }
}

TEST(WindowLanguage, APickIsKeptAsItsCode) {
  MemoryUserStore store;
  EXPECT_EQ(RememberLanguage(store, Language::English), KeptChoice::Kept);
  EXPECT_EQ(store.value, "en");
  EXPECT_EQ(RememberedLanguage(store), Language::English);
  EXPECT_EQ(RememberLanguage(store, Language::Chinese), KeptChoice::Kept);
  EXPECT_EQ(store.value, "zh");

  store.refuseWrites = true;
  EXPECT_EQ(RememberLanguage(store, Language::English), KeptChoice::Kept) << "a store that keeps refusals silent";
  EXPECT_EQ(RememberedLanguage(store), Language::Chinese);
}

}  // namespace
}  // namespace zorvanel
