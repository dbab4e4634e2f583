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
    WrittenFormat expected;
  };
  const Case cases[] = {
      {std::nullopt, WrittenFormat::Compatible},
      {"strong", WrittenFormat::Strong},
      {"compatible", WrittenFormat::Compatible},
      {"", WrittenFormat::Compatible},        // emptied by hand
      {"Strong", WrittenFormat::Compatible},  // codes are exact
      {"strong ", WrittenFormat::Compatible},
      {"aes", WrittenFormat::Compatible},     // a format no build has
  };
  for (const Case& row : cases) {
    MemoryUserStore store;
    store.value = row.stored;
    EXPECT_EQ(RememberedFormat(store), row.expected) << row.stored.value_or("(none)");
  }
}

TEST(WindowFormat, APickIsKeptAsItsCode) {
  MemoryUserStore store;
  EXPECT_TRUE(RememberFormat(store, WrittenFormat::Strong));
  EXPECT_EQ(store.value, "strong");
  EXPECT_EQ(RememberedFormat(store), WrittenFormat::Strong);
  EXPECT_TRUE(RememberFormat(store, WrittenFormat::Compatible));
  EXPECT_EQ(store.value, "compatible");
  EXPECT_NE(EncryptTooltipFor(WrittenFormat::Strong), EncryptTooltipFor(WrittenFormat::Compatible));
}

}  // namespace
}  // namespace zorvanel
