// The remember button against a real settings file: remember, restore at the
// next start, forget; the stored text is the cipher text of the password's
// code page 936 bytes, as on the other desktop.
#include <QSettings>
#include <QTest>

#include "password/password_cipher.h"
#include "platform/text_codec.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

class RememberedPasswordTest : public WindowTest {
 protected:
  QSettings Settings() {
    return {QString::fromStdString(configuration_.File("zorvanel/zorvanel.conf")), QSettings::IniFormat};
  }
  QString Caption() { return Button("rememberButton").text(); }
};

TEST_F(RememberedPasswordTest, RemembersRestoresAndForgets) {
  StartWindow();
  EXPECT_EQ(Caption(), QStringLiteral("记住密码"));
  EXPECT_TRUE(PasswordBox().text().isEmpty());
  EXPECT_TRUE(ConfirmationBox().text().isEmpty());

  const std::string password = "中文密码 abc";
  PasswordBox().setText(Utf8(password));
  ConfirmationBox().setText(QStringLiteral("something else"));
  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);
  EXPECT_EQ(Caption(), QStringLiteral("删除密码"));
  const QVariant stored = Settings().value(QStringLiteral("software/qoxtv/password"));
  EXPECT_EQ(stored.typeId(), QMetaType::QString);
  EXPECT_EQ(stored.toString().toStdString(), PasswordCipher::encrypt(*Utf8ToCp936(password), "4862"));

  StartWindow();  // the next start
  EXPECT_EQ(PasswordBox().text(), Utf8(password));
  EXPECT_EQ(ConfirmationBox().text(), Utf8(password));
  EXPECT_EQ(Caption(), QStringLiteral("删除密码"));

  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);
  EXPECT_EQ(Caption(), QStringLiteral("记住密码"));
  EXPECT_FALSE(Settings().contains(QStringLiteral("software/qoxtv/password")));
  EXPECT_EQ(PasswordBox().text(), Utf8(password)) << "forgetting leaves the boxes alone";

  StartWindow();
  EXPECT_TRUE(PasswordBox().text().isEmpty());
  EXPECT_EQ(Caption(), QStringLiteral("记住密码"));
}

TEST_F(RememberedPasswordTest, AnEmptyPasswordIsRememberedToo) {
  StartWindow();
  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);
  EXPECT_TRUE(Settings().contains(QStringLiteral("software/qoxtv/password")));
  StartWindow();
  EXPECT_TRUE(PasswordBox().text().isEmpty());
  EXPECT_EQ(Caption(), QStringLiteral("删除密码"));
}

TEST_F(RememberedPasswordTest, AValueOfAnotherKindCountsAsStoredAndEmpty) {
  Settings().setValue(QStringLiteral("software/qoxtv/password"), QStringList{QStringLiteral("31"), QStringLiteral("32")});
  StartWindow();
  EXPECT_TRUE(PasswordBox().text().isEmpty());
  EXPECT_EQ(Caption(), QStringLiteral("删除密码"));
}

TEST_F(RememberedPasswordTest, AHandWrittenCipherTextIsDeciphered) {
  Settings().setValue(QStringLiteral("software/qoxtv/password"),
                      QString::fromStdString(PasswordCipher::encrypt(*Utf8ToCp936("口令"), "4862")));
  StartWindow();
  EXPECT_EQ(PasswordBox().text(), QStringLiteral("口令"));
  EXPECT_EQ(ConfirmationBox().text(), QStringLiteral("口令"));
}

}  // namespace
}  // namespace zorvanel::testing
