// The window's format: compatible unless "strong" is remembered exactly.
#include "app/window_format.h"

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
  EXPECT_TRUE(RememberFormat(store, FileFormat::Strong));
  EXPECT_EQ(store.value, "strong");
  EXPECT_EQ(RememberedFormat(store), FileFormat::Strong);
  EXPECT_TRUE(RememberFormat(store, FileFormat::Compatible));
  EXPECT_EQ(store.value, "compatible");
  EXPECT_NE(EncryptTooltipFor(FileFormat::Strong), EncryptTooltipFor(FileFormat::Compatible));
}

}  // namespace
}  // namespace zorvanel
