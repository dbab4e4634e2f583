// The remembered password both windows hold: stored as code page 936 bytes,
// shown as the older builds meant their values, and keyed with the stored
// bytes only while the box still shows them.
#include "app/remembered_password.h"

#include <gtest/gtest.h>

#include "engine/stored_password.h"
#include "platform/text_codec.h"

namespace zorvanel {
namespace {

TEST(StoredPassword, IsCodePage936OrNothing) {
  EXPECT_EQ(StoredPasswordBytes("密码 abc"), "\xC3\xDC\xC2\xEB abc");
  EXPECT_EQ(StoredPasswordBytes(""), "");
  EXPECT_EQ(StoredPasswordBytes("한국어"), std::nullopt);
  EXPECT_EQ(StoredPasswordBytes("\xFF"), std::nullopt);
}

TEST(StoredPassword, ShowsCodePage936AndOlderForms) {
  EXPECT_EQ(ShownStoredPassword("\xC3\xDC\xC2\xEB abc"), "密码 abc");
  EXPECT_EQ(ShownStoredPassword("plain"), "plain");
  // Not code page 936 (a lead byte alone at the end): what an older build
  // on Linux kept, as UTF-8; on Windows the system's ANSI page reads it.
  const std::string olderLinux = "한";
  if (!AnsiCodePageToUtf8(olderLinux)) {
    EXPECT_EQ(ShownStoredPassword(olderLinux), "한");
  }
}

TEST(RememberedPassword, KeysWithTheStoredBytesWhileTheBoxShowsThem) {
  RememberedPassword remembered;
  EXPECT_EQ(remembered.BytesWhileShown(""), std::nullopt) << "nothing restored";
  const std::string shown = remembered.Restore("\xC3\xDC\xC2\xEB");
  EXPECT_EQ(shown, "密码");
  EXPECT_EQ(remembered.BytesWhileShown(shown), "\xC3\xDC\xC2\xEB");
  EXPECT_EQ(remembered.StoredForm(shown), "\xC3\xDC\xC2\xEB");
  EXPECT_EQ(remembered.BytesWhileShown("密码x"), std::nullopt) << "edited: a typed password like any";
  EXPECT_EQ(remembered.StoredForm("密码x"),
            "\xC3\xDC\xC2\xEB"
            "x");
  EXPECT_EQ(remembered.StoredForm("한"), std::nullopt);
}

TEST(RememberedPassword, AValueThatIsItsOwnTextKeysAsTyped) {
  RememberedPassword remembered;
  EXPECT_EQ(remembered.Restore("secret"), "secret");
  EXPECT_EQ(remembered.BytesWhileShown("secret"), std::nullopt);
  EXPECT_EQ(remembered.StoredForm("secret"), "secret");
}

}  // namespace
}  // namespace zorvanel
