// The window's format: compatible unless "strong" is remembered exactly; and
// how both remembered picks tell a refused write.
#include "app/window_format.h"
#include "app/window_language.h"

#include <gtest/gtest.h>

#include "support/memory_user_store.h"

namespace zorvanel {
namespace {

using testing::MemoryUserStore;

TEST(WindowFormat, OnlyARememberedStrongChoosesTheStrongFormat) {
  struct Case {
    std::optional<std::string> stored;
    FileFormat expected;
  };
  const Case cases[] = {
      {std::nullopt, FileFormat::Compatible},
      {"strong", FileFormat::Strong},
      {"compatible", FileFormat::Compatible},
      {"", FileFormat::Compatible},        // emptied by hand
      {"Strong", FileFormat::Compatible},  // codes are exact
      {"strong ", FileFormat::Compatible},
      {"aes", FileFormat::Compatible},     // a format no build has
  };
  for (const Case& row : cases) {
    MemoryUserStore store;
    store.value = row.stored;
    EXPECT_EQ(RememberedFormat(store), row.expected) << row.stored.value_or("(none)");
  }
}

TEST(WindowFormat, APickIsKeptAsItsCode) {
  MemoryUserStore store;
  EXPECT_EQ(RememberFormat(store, FileFormat::Strong), KeptChoice::Kept);
  EXPECT_EQ(store.value, "strong");
  EXPECT_EQ(RememberedFormat(store), FileFormat::Strong);
  EXPECT_EQ(RememberFormat(store, FileFormat::Compatible), KeptChoice::Kept);
  EXPECT_EQ(store.value, "compatible");
  EXPECT_NE(EncryptTooltipFor(FileFormat::Strong), EncryptTooltipFor(FileFormat::Compatible));
}

// Both picks, the language and the format, are kept the one way, and the user
// hears of a refused write only where the store asks for that.
TEST(RememberedChoice, ARefusedWriteIsToldOnlyWhereTheStoreAsksForIt) {
  struct Case {
    bool refuses;
    bool reports;
    KeptChoice expected;
  };
  const Case cases[] = {
      {false, false, KeptChoice::Kept},
      {false, true, KeptChoice::Kept},
      {true, false, KeptChoice::Kept},  // the registry, the Qt settings
      {true, true, KeptChoice::NotSaved},  // a read-only folder beside a portable program
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(::testing::Message() << "refuses " << row.refuses << ", reports " << row.reports);
    MemoryUserStore store;
    store.refuseWrites = row.refuses;
    store.reportsRefusals = row.reports;
    EXPECT_EQ(RememberFormat(store, FileFormat::Strong), row.expected);
    EXPECT_EQ(RememberLanguage(store, Language::English), row.expected);
    EXPECT_EQ(RememberedCode(store), row.refuses ? std::nullopt : std::optional<std::string>("en"));
  }
}

}  // namespace
}  // namespace zorvanel
