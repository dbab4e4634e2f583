// Jobs started from the real window: the save dialog and the message boxes
// answered as a user would, files checked on disk, and files exchanged with
// zorvanel-cli.
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QTest>

#include "texts/texts.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

// Non-ASCII yet accepted by the window, unlike the key emoji in the refusal cases, which is
// refused as PasswordUnrepresentable.
const QString kPassword = QStringLiteral("密码测试 pw");

// Expected texts come from the same text table the program uses, so the tests do not restate them.
QString MessageText(zorvanel::Text which) { return Utf8(std::string(TextOf(which))); }

class WindowJobsTest : public WindowTest {
 protected:
  // Sets the three boxes directly, without typing; decrypt jobs are given an empty confirmation.
  void Fill(const QString& path, const QString& password, const QString& confirmation) {
    PathBox().setText(path);
    PasswordBox().setText(password);
    ConfirmationBox().setText(confirmation);
  }

  // Runs one encryption through the window into `target`; the message shown.
  std::optional<ShownMessage> EncryptInWindow(const std::string& source, const std::string& target) {
    Fill(Utf8(source), kPassword, kPassword);
    Button("encryptButton").click();
    // The suggestion is dropped; nullopt means no save dialog appeared before the deadline, and
    // any weak-password question on the way is answered Continue.
    if (!AnswerSaveDialog(Utf8(target))) return std::nullopt;
    return AnswerJobMessage();
  }

  // As EncryptInWindow, but with an empty confirmation, since decrypting takes the password once.
  std::optional<ShownMessage> DecryptInWindow(const std::string& source, const std::string& target) {
    Fill(Utf8(source), kPassword, QString());
    Button("decryptButton").click();
    if (!AnswerSaveDialog(Utf8(target))) return std::nullopt;
    return AnswerJobMessage();
  }

  // zorvanel-cli with the same password; its exit code.
  int RunCli(const QString& command, const std::string& source, const std::string& target) {
    // The CLI gets the password through a file: kPassword in UTF-8 followed by a newline.
    const std::string passwordFile = folder_.File("password.txt");
    const QByteArray password = kPassword.toUtf8() + '\n';
    WriteBytes(passwordFile, std::vector<std::uint8_t>(password.begin(), password.end()));
    QProcess cli;
    // ZORVANEL_CLI is a macro naming the executable; -q and -p with the password file come before
    // source and target.
    cli.start(QStringLiteral(ZORVANEL_CLI),
              {command, QStringLiteral("-q"), QStringLiteral("-p"), Utf8(passwordFile), Utf8(source), Utf8(target)});
    // A start failure, a timeout after 60 s or a crash all give -1, so a test asserting 0 fails in
    // each case.
    if (!cli.waitForFinished(60000)) return -1;
    return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
  }
};

TEST_F(WindowJobsTest, EncryptsAndDecryptsThroughTheWindow) {
  StartWindow();
  const std::vector<std::uint8_t> content = PatternBytes(300000, 7);
  const std::string source = folder_.File("报告 1.txt");
  WriteBytes(source, content);
  const QString folder = Utf8(folder_.path().string());

  Fill(Utf8(source), kPassword, kPassword);
  Button("encryptButton").click();
  // The dialog is checked before it is answered: save mode, a filter and default suffix taken from
  // the source's extension, overwrite confirmation left on, and no active modal widget while it is
  // shown.
  ASSERT_TRUE(WaitUntil([] { return !Shown<QFileDialog>().empty(); }));
  QFileDialog& encryptDialog = *Shown<QFileDialog>().front();
  EXPECT_EQ(encryptDialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(encryptDialog.nameFilters(), QStringList{QStringLiteral("*.txt (*.txt)")});
  EXPECT_EQ(encryptDialog.defaultSuffix(), QStringLiteral("txt"));
  EXPECT_FALSE(encryptDialog.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window stays usable";
  // The expected suggestion is the source's name with a prefix, in the same folder; giving it back
  // as the choice keeps it.
  const std::optional<QString> suggested = AnswerSaveDialog(folder + QStringLiteral("/已加密_报告 1.txt"));
  ASSERT_TRUE(suggested);
  EXPECT_EQ(*suggested, folder + QStringLiteral("/已加密_报告 1.txt"));

  const std::optional<ShownMessage> encrypted = AnswerJobMessage();
  ASSERT_TRUE(encrypted);
  const QString encryptedPath = folder + QStringLiteral("/已加密_报告 1.txt");
  EXPECT_EQ(encrypted->text, QStringLiteral("创建加密文件“%1”成功！").arg(encryptedPath));
  EXPECT_EQ(encrypted->title, QStringLiteral("成功"));
  EXPECT_EQ(encrypted->icon, QMessageBox::Information);
  // While its box shows, the window is off top; once the job has ended it is back on top, as
  // checked below.
  EXPECT_FALSE(encrypted->windowOnTopWhileShown);
  EXPECT_EQ(PathBox().text(), encryptedPath);
  WaitForJobsToEnd();
  EXPECT_TRUE(window_->IsAlwaysOnTop());
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
  // Shows only that the bytes changed; the round trip is proved after decrypting.
  EXPECT_NE(ReadBytes(encryptedPath.toStdString()), content);

  // Decrypting the file just written: the path box already names it.
  ConfirmationBox().clear();
  Button("decryptButton").click();
  ASSERT_TRUE(WaitUntil([] { return !Shown<QFileDialog>().empty(); }));
  // While the decrypt job waits on its dialog, the title has moved off the program name.
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("正在校验数据"));
  const QString decryptedPath = folder + QStringLiteral("/已解密_报告 1.txt");
  EXPECT_EQ(AnswerSaveDialog(decryptedPath), decryptedPath);
  const std::optional<ShownMessage> decrypted = AnswerJobMessage();
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(decrypted->text, QStringLiteral("创建解密文件“%1”成功！").arg(decryptedPath));
  EXPECT_EQ(decrypted->icon, QMessageBox::Information);
  WaitForJobsToEnd();
  EXPECT_EQ(ReadBytes(decryptedPath.toStdString()), content);
  EXPECT_EQ(PathBox().text(), decryptedPath);
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
}

TEST_F(WindowJobsTest, CancellingTheSaveDialogChangesNothing) {
  StartWindow();
  const std::string source = folder_.File("a.bin");
  WriteBytes(source, {1, 2, 3});
  Fill(Utf8(source), kPassword, kPassword);
  Button("encryptButton").click();
  // Only asserts that a dialog appeared; cancelling must leave no box, no new file, and the path
  // box and title unchanged.
  ASSERT_TRUE(AnswerSaveDialog(std::nullopt));
  WaitForJobsToEnd();
  EXPECT_TRUE(Shown<QMessageBox>().empty());
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a.bin"});
  EXPECT_EQ(PathBox().text(), Utf8(source));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
}

TEST_F(WindowJobsTest, TheSourceIsNeverItsOwnTargetEvenWhenReplacingIsConfirmed) {
  StartWindow();
  // Its suggested name is its own name.
  const std::string source = folder_.File("已加密_a.txt");
  const std::vector<std::uint8_t> content = PatternBytes(5000, 3);
  WriteBytes(source, content);
  Fill(Utf8(source), kPassword, kPassword);
  Button("encryptButton").click();
  ASSERT_TRUE(WaitUntil([] { return !Shown<QFileDialog>().empty(); }));
  QFileDialog& dialog = *Shown<QFileDialog>().front();
  // The suggestion equals the source path itself, so accepting it makes the dialog ask about
  // replacing the file.
  EXPECT_EQ(dialog.selectedFiles().value(0), Utf8(source));
  QString question;
  // The replace question is modal and blocks inside accept(), so AnswerModal answers it from
  // within, pressing Yes.
  AnswerModal([&] { static_cast<QDialog&>(dialog).accept(); },
              [&](QWidget& modal) {
                auto& box = dynamic_cast<QMessageBox&>(modal);
                question = box.text();
                box.button(QMessageBox::Yes)->click();
              });
  EXPECT_FALSE(question.isEmpty()) << "replacing a file is asked first";
  const std::optional<ShownMessage> shown = AnswerJobMessage();
  ASSERT_TRUE(shown);
  // Even with replacing confirmed, the job refuses with TargetIsSource and leaves the source's
  // bytes and the folder as they were.
  EXPECT_EQ(shown->text, MessageText(Text::TargetIsSource));
  WaitForJobsToEnd();
  EXPECT_EQ(ReadBytes(source), content);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"已加密_a.txt"});
}

TEST_F(WindowJobsTest, RefusalsArriveAsErrorBoxes) {
  const std::string plain = folder_.File("plain.txt");
  WriteBytes(plain, PatternBytes(100, 1));
  const std::string encrypted = folder_.File("secret.txt");
  StartWindow();
  // A real encrypted file comes first, so the wrong-password case has something to fail on.
  ASSERT_TRUE(EncryptInWindow(plain, encrypted));
  WaitForJobsToEnd();

  struct Case {
    const char* label;
    const char* button;
    std::string path;
    QString password;
    QString confirmation;
    zorvanel::Text message;
  };
  // Each case gives a button, the inputs and the expected refusal; every one must arrive as a
  // critical error box and write nothing.
  const Case cases[] = {
      {"empty password", "encryptButton", plain, QString(), QStringLiteral("x"), Text::EnterPassword},
      {"confirmation differs", "encryptButton", plain, kPassword, kPassword + u' ', Text::PasswordsDiffer},
      {"missing source", "encryptButton", folder_.File("none.txt"), kPassword, kPassword, Text::FileMissing},
      // A folder is no refusal: it runs as a batch (window_batch_test).
      {"a device as source", "encryptButton", "/dev/null", kPassword, kPassword, Text::NeitherFileNorFolder},
      {"a device to decrypt", "decryptButton", "/dev/null", kPassword, QString(), Text::NeitherFileNorFolder},
      {"not code page 936", "encryptButton", plain, QStringLiteral("🔑"), QStringLiteral("🔑"),
       Text::PasswordUnrepresentable},
      {"not encrypted", "decryptButton", plain, kPassword, QString(), Text::NotEncrypted},
      {"wrong password", "decryptButton", encrypted, QStringLiteral("其他"), QString(), Text::WrongPassword},
      {"cannot open", "decryptButton", folder_.File("none.txt"), kPassword, QString(), Text::OpenEncryptedFailed},
  };
  // SCOPED_TRACE labels failures with the case; an ASSERT on a missing box ends the whole test,
  // not just that case.
  for (const Case& item : cases) {
    SCOPED_TRACE(item.label);
    Fill(Utf8(item.path), item.password, item.confirmation);
    Button(item.button).click();
    const std::optional<ShownMessage> shown = AnswerJobMessage();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, MessageText(item.message));
    EXPECT_EQ(shown->title, QStringLiteral("错误"));
    EXPECT_EQ(shown->icon, QMessageBox::Critical);
    WaitForJobsToEnd();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
  }
  // Only the two files made at the start remain.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"plain.txt", "secret.txt"}));
}

TEST_F(WindowJobsTest, AJobsBoxLeavesTheWindowUsableForASecondJob) {
  StartWindow();
  const std::string plain = folder_.File("plain.txt");
  WriteBytes(plain, PatternBytes(10, 2));
  Fill(Utf8(plain), QString(), QString());
  Button("encryptButton").click();
  // The refusal box is not modal, and the window stays off top while a box shows.
  ASSERT_TRUE(WaitUntil([] { return Shown<QMessageBox>().size() == 1; }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(window_->IsAlwaysOnTop());

  Fill(Utf8(plain), kPassword, QString());
  // A real mouse click, delivered as events, shows the button still takes input while the first
  // box is open.
  QTest::mouseClick(&Button("decryptButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([] { return Shown<QMessageBox>().size() == 2; }));
  QStringList texts;
  for (QMessageBox* box : Shown<QMessageBox>()) texts.append(box->text());
  // Sorted, so the order of the two boxes among top-level widgets does not matter.
  texts.sort();
  QStringList expected{MessageText(Text::EnterPassword), MessageText(Text::NotEncrypted)};
  expected.sort();
  EXPECT_EQ(texts, expected);
  // Both boxes closed; with none left, the window goes back on top.
  for (QMessageBox* box : Shown<QMessageBox>()) box->button(QMessageBox::Ok)->click();
  WaitForJobsToEnd();
  EXPECT_TRUE(window_->IsAlwaysOnTop());
}

TEST_F(WindowJobsTest, AfterABoxTheWindowFollowsTheOnTopBox) {
  StartWindow();
  // Unchecked while the box is open: the window stays off top afterwards.
  Fill(QString(), QString(), QString());
  Button("encryptButton").click();
  ASSERT_TRUE(WaitUntil([] { return !Shown<QMessageBox>().empty(); }));
  EXPECT_FALSE(window_->IsAlwaysOnTop());
  QTest::mouseClick(&Button("onTopBox"), Qt::LeftButton);
  ASSERT_TRUE(AnswerJobMessage());
  WaitForJobsToEnd();
  EXPECT_FALSE(Button("onTopBox").isChecked());
  EXPECT_FALSE(window_->IsAlwaysOnTop());

  // Off before the box: untouched around it.
  Button("encryptButton").click();
  const std::optional<ShownMessage> shown = AnswerJobMessage();
  ASSERT_TRUE(shown);
  // With the option already off, the window was not on top while the box showed.
  EXPECT_FALSE(shown->windowOnTopWhileShown);
  WaitForJobsToEnd();
  EXPECT_FALSE(window_->IsAlwaysOnTop());

  // Checked again while a box is open: on top again once it closes.
  Button("encryptButton").click();
  ASSERT_TRUE(WaitUntil([] { return !Shown<QMessageBox>().empty(); }));
  // Rechecked while the box holds the window off top; the window follows the option once the box
  // closes.
  QTest::mouseClick(&Button("onTopBox"), Qt::LeftButton);
  ASSERT_TRUE(AnswerJobMessage());
  WaitForJobsToEnd();
  EXPECT_TRUE(window_->IsAlwaysOnTop());
}

TEST_F(WindowJobsTest, FilesTravelBetweenTheWindowAndTheCli) {
  StartWindow();
  const std::vector<std::uint8_t> content = PatternBytes(70000, 11);
  const std::string source = folder_.File("数据.bin");
  WriteBytes(source, content);

  const std::string fromWindow = folder_.File("window.enc");
  ASSERT_TRUE(EncryptInWindow(source, fromWindow));
  WaitForJobsToEnd();
  const std::string cliDecrypted = folder_.File("cli-decrypted.bin");
  // The CLI must decrypt the window's file to the original bytes.
  ASSERT_EQ(RunCli(QStringLiteral("decrypt"), fromWindow, cliDecrypted), 0);
  EXPECT_EQ(ReadBytes(cliDecrypted), content);

  const std::string fromCli = folder_.File("cli.enc");
  ASSERT_EQ(RunCli(QStringLiteral("encrypt"), source, fromCli), 0);
  // Expects encryption to give the same bytes for the same password and content, whichever program
  // wrote the file.
  EXPECT_EQ(ReadBytes(fromCli), ReadBytes(fromWindow)) << "same password, same content, same bytes";
  const std::string windowDecrypted = folder_.File("window-decrypted.bin");
  // Then the window decrypts what the CLI wrote.
  const std::optional<ShownMessage> decrypted = DecryptInWindow(fromCli, windowDecrypted);
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(decrypted->icon, QMessageBox::Information);
  WaitForJobsToEnd();
  EXPECT_EQ(ReadBytes(windowDecrypted), content);
}

}  // namespace
}  // namespace zorvanel::testing
