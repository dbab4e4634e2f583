// The remember button against a real settings file: remember, restore at the
// next start, forget; the stored text is the cipher text of the password's
// code page 936 bytes, as on the other desktop, and a password code page 936
// cannot hold is not remembered.
#include <sys/stat.h>

#include <QSettings>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "password/password_cipher.h"
#include "platform/text_codec.h"
#include "texts/texts.h"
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

// Any other form would come back as another password: nothing is stored, the
// button keeps its word, and the box says why.
TEST_F(RememberedPasswordTest, APasswordCodePage936CannotHoldIsNotRemembered) {
  StartWindow();
  PasswordBox().setText(QStringLiteral("한국어 key"));
  std::optional<ShownMessage> shown;
  AnswerModal([&] { Button("rememberButton").click(); },
              [&](QWidget& modal) {
                auto& box = dynamic_cast<QMessageBox&>(modal);
                shown = ShownMessage{box.text(), box.windowTitle(), box.icon()};
                box.button(QMessageBox::Ok)->click();
              });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, Utf8(std::string(TextOf(Text::RememberNotHeld))));
  EXPECT_EQ(shown->title, QStringLiteral("错误"));
  EXPECT_EQ(shown->icon, QMessageBox::Critical);
  EXPECT_EQ(Caption(), QStringLiteral("记住密码"));
  EXPECT_FALSE(Settings().contains(QStringLiteral("software/qoxtv/password")));
}

// An older build kept such a password as its UTF-8 bytes: it still shows as
// typed, and keys as typed text does (it never keyed a file).
TEST_F(RememberedPasswordTest, AnOlderBuildsUtf8ValueRestoresAsItWasTyped) {
  Settings().setValue(QStringLiteral("software/qoxtv/password"),
                      QString::fromStdString(PasswordCipher::encrypt("한", "4862")));
  StartWindow();
  EXPECT_EQ(PasswordBox().text(), QStringLiteral("한"));
  EXPECT_EQ(ConfirmationBox().text(), QStringLiteral("한"));
  EXPECT_EQ(Caption(), QStringLiteral("删除密码"));
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Sets the process's umask for the life of a test step and puts the old one back.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

// The stored value deciphers with a key anyone can read, so the file must be
// the user's alone from its first byte on, whatever the umask says.
TEST_F(RememberedPasswordTest, TheStoreIsTheUsersAloneEvenUnderAPermissiveUmask) {
  const Umask permissive(0);
  StartWindow();
  PasswordBox().setText(QStringLiteral("口令"));
  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);

  EXPECT_EQ(ModeOf(configuration_.File("zorvanel/zorvanel.conf")), 0600u);
  EXPECT_EQ(ModeOf(configuration_.File("zorvanel")), 0700u);
  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);  // forget
  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);  // remember again
  EXPECT_EQ(ModeOf(configuration_.File("zorvanel/zorvanel.conf")), 0600u);
  StartWindow();
  EXPECT_EQ(PasswordBox().text(), QStringLiteral("口令"));
}

// A store left readable by an earlier build is made private at the next
// start, before anything is remembered again.
TEST_F(RememberedPasswordTest, AStoreFoundReadableByOthersIsMadePrivate) {
  const std::string file = configuration_.File("zorvanel/zorvanel.conf");
  const std::string folder = configuration_.File("zorvanel");
  std::filesystem::create_directories(folder);
  Settings().setValue(QStringLiteral("software/qoxtv/password"),
                      QString::fromStdString(PasswordCipher::encrypt("secret", "4862")));
  Settings().sync();
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);

  StartWindow();
  EXPECT_EQ(PasswordBox().text(), QStringLiteral("secret"));
  EXPECT_EQ(ModeOf(file), 0600u);

  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);  // forget
  QTest::mouseClick(&Button("rememberButton"), Qt::LeftButton);  // remember
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

}  // namespace
}  // namespace zorvanel::testing
