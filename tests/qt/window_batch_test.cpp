// Several files at once through the real window: a drop of several files and
// several command-line arguments, the folder dialog, one box at the end, and
// the files on disk.
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <filesystem>

#include "window_harness.h"

namespace zorvanel::testing {
namespace {

const QString kPassword = QStringLiteral("批量 pw");

class WindowBatchTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    first_ = folder_.File("一.txt");
    second_ = folder_.File("two.bin");
    WriteBytes(first_, PatternBytes(5000, 1));
    WriteBytes(second_, PatternBytes(300000, 2));
    std::filesystem::create_directories(folder_.path() / "docs" / "sub");
    WriteBytes(folder_.File("docs/sub/three.txt"), PatternBytes(100, 3));
  }

  // Drags local files over the window and drops them, as the desktop does.
  bool DropFiles(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(Utf8(path)));
    return DropUrls(urls);
  }

  bool DropUrls(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QWindow& native = *window_->windowHandle();
    QDragEnterEvent enter(QPoint(20, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&native, &enter);
    QDropEvent drop(QPointF(20, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&native, &drop);
    return drop.isAccepted();
  }

  void Passwords(const QString& password, const QString& confirmation) {
    PasswordBox().setText(password);
    ConfirmationBox().setText(confirmation);
  }

  std::string first_;
  std::string second_;
};

TEST_F(WindowBatchTest, DroppedFilesAndAFolderRoundTripThroughTwoFolders) {
  StartWindow();
  const std::string docs = folder_.File("docs");
  ASSERT_TRUE(DropFiles({first_, second_, docs}));
  EXPECT_EQ(PathBox().text(), Utf8(first_ + "\r\n" + second_ + "\r\n" + docs + "\r\n"));

  Passwords(kPassword, kPassword);
  Button("encryptButton").click();
  const std::string encrypted = folder_.File("加密后");
  std::filesystem::create_directory(encrypted);
  const std::optional<QString> startedIn = AnswerFolderDialog(Utf8(encrypted));
  ASSERT_TRUE(startedIn);
  EXPECT_EQ(*startedIn, Utf8(folder_.path().string())) << "the first file's folder";
  const std::optional<ShownMessage> done = AnswerJobMessage();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->text, QStringLiteral("完成 3 个，失败 0 个"));
  EXPECT_EQ(done->title, QStringLiteral("成功"));
  EXPECT_EQ(done->icon, QMessageBox::Information);
  WaitForJobsToEnd();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
  const std::string firstEncrypted = encrypted + "/已加密_一.txt";
  const std::string secondEncrypted = encrypted + "/已加密_two.bin";
  const std::string thirdEncrypted = encrypted + "/docs/sub/已加密_three.txt";
  EXPECT_EQ(PathBox().text(), Utf8(firstEncrypted + "\r\n" + secondEncrypted + "\r\n" + thirdEncrypted + "\r\n"));

  // The path box names the files just written: decrypting them is one press away.
  ConfirmationBox().clear();
  Button("decryptButton").click();
  const std::string decrypted = folder_.File("解密后");
  std::filesystem::create_directory(decrypted);
  ASSERT_TRUE(AnswerFolderDialog(Utf8(decrypted)));
  const std::optional<ShownMessage> back = AnswerJobMessage();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, QStringLiteral("完成 3 个，失败 0 个"));
  WaitForJobsToEnd();
  EXPECT_EQ(ReadBytes(decrypted + "/已解密_一.txt"), ReadBytes(first_));
  EXPECT_EQ(ReadBytes(decrypted + "/已解密_two.bin"), ReadBytes(second_));
  EXPECT_EQ(ReadBytes(decrypted + "/已解密_three.txt"), ReadBytes(folder_.File("docs/sub/three.txt")));
}

TEST_F(WindowBatchTest, SeveralArgumentsBecomePathsAndFailuresAreListedInOneBox) {
  const std::string missing = folder_.File("missing.txt");
  WriteBytes(folder_.File("已加密_two.bin"), {'o', 'l', 'd'});
  StartWindow({first_, missing, second_});
  EXPECT_EQ(PathBox().text(), Utf8(first_ + "\r\n" + missing + "\r\n" + second_ + "\r\n"));

  Passwords(kPassword, kPassword);
  Button("encryptButton").click();
  ASSERT_TRUE(AnswerFolderDialog(Utf8(folder_.path().string())));
  const std::optional<ShownMessage> shown = AnswerJobMessage();
  ASSERT_TRUE(shown);
  // The box shows the message's CR LF as the toolkit's line break.
  EXPECT_EQ(shown->text, Utf8("完成 1 个，失败 2 个\n\n" + missing + ": 指定文件不存在！\n" + second_ +
                              ": 目标文件已经存在！"));
  EXPECT_EQ(shown->title, QStringLiteral("错误"));
  EXPECT_EQ(shown->icon, QMessageBox::Critical);
  WaitForJobsToEnd();
  EXPECT_EQ(ReadBytes(folder_.File("已加密_two.bin")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  EXPECT_EQ(PathBox().text(), Utf8(first_ + "\r\n" + missing + "\r\n" + second_ + "\r\n"))
      << "the path box keeps the files to try again";
}

// The folder dialog's first offer is the first file's folder; when that lies
// inside a dropped folder, the walk leaves it out and the box says so. A
// dropped folder itself chosen as the target is refused before any work.
TEST_F(WindowBatchTest, TheTargetFolderIsNamedWhenLeftOutAndRefusedWhenDropped) {
  StartWindow();
  const std::string docs = folder_.File("docs");
  const std::string sub = folder_.File("docs/sub");
  ASSERT_TRUE(DropFiles({folder_.File("docs/sub/three.txt"), docs}));
  Passwords(kPassword, kPassword);
  Button("encryptButton").click();
  const std::optional<QString> startedIn = AnswerFolderDialog(Utf8(sub));
  ASSERT_TRUE(startedIn);
  EXPECT_EQ(*startedIn, Utf8(sub)) << "the first file's folder, accepted as offered";
  const std::optional<ShownMessage> done = AnswerJobMessage();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->text, Utf8("完成 1 个，失败 0 个\n\n" + docs + "/sub: 这是目标文件夹，其中的文件没有处理"));
  EXPECT_EQ(done->icon, QMessageBox::Information);
  WaitForJobsToEnd();

  const std::vector<std::string> before = folder_.Names();
  ASSERT_TRUE(DropFiles({docs, first_}));
  Button("encryptButton").click();
  ASSERT_TRUE(AnswerFolderDialog(Utf8(docs)));
  const std::optional<ShownMessage> refused = AnswerJobMessage();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->text, QStringLiteral("目标文件夹不能是要处理的文件夹！"));
  EXPECT_EQ(refused->icon, QMessageBox::Critical);
  WaitForJobsToEnd();
  EXPECT_EQ(folder_.Names(), before);
  EXPECT_FALSE(std::filesystem::exists(folder_.File("docs/docs")));
}

TEST_F(WindowBatchTest, AWrongPasswordForEveryFileWritesNothing) {
  StartWindow();
  ASSERT_TRUE(DropFiles({first_, second_}));
  Passwords(kPassword, kPassword);
  Button("encryptButton").click();
  ASSERT_TRUE(AnswerFolderDialog(Utf8(folder_.path().string())));
  ASSERT_TRUE(AnswerJobMessage());
  WaitForJobsToEnd();

  std::filesystem::create_directory(folder_.File("back"));
  const std::vector<std::string> before = folder_.Names();
  PasswordBox().setText(QStringLiteral("另一个"));
  Button("decryptButton").click();
  ASSERT_TRUE(AnswerFolderDialog(Utf8(folder_.File("back"))));
  const std::optional<ShownMessage> shown = AnswerJobMessage();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->text.startsWith(QStringLiteral("完成 0 个，失败 2 个"))) << shown->text.toStdString();
  EXPECT_TRUE(shown->text.contains(QStringLiteral("不正确的密码！")));
  WaitForJobsToEnd();
  EXPECT_EQ(folder_.Names(), before);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.File("back")));
}

TEST_F(WindowBatchTest, PasswordChecksComeOnceBeforeTheFolderDialogAndCancelChangesNothing) {
  StartWindow();
  ASSERT_TRUE(DropFiles({first_, second_}));
  Passwords(kPassword, kPassword + u' ');
  Button("encryptButton").click();
  const std::optional<ShownMessage> differ = AnswerJobMessage();
  ASSERT_TRUE(differ);
  EXPECT_EQ(differ->text, QStringLiteral("对不起，两次密码不一致！"));
  WaitForJobsToEnd();
  EXPECT_TRUE(Shown<QFileDialog>().empty());

  const std::vector<std::string> before = folder_.Names();
  Passwords(kPassword, kPassword);
  Button("encryptButton").click();
  ASSERT_TRUE(AnswerFolderDialog(std::nullopt));
  WaitForJobsToEnd();
  EXPECT_TRUE(Shown<QMessageBox>().empty());
  EXPECT_EQ(folder_.Names(), before);
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
}

// One folder dropped is a batch too: the folder dialog starts in its parent,
// and OK there puts each output beside its source. Decrypting the folder then
// leaves its plain files alone and lists them as such, not as failures.
TEST_F(WindowBatchTest, ADroppedFolderEncryptsAndDecryptsAsABatch) {
  const std::string docs = folder_.File("docs");
  WriteBytes(folder_.File("docs/四.txt"), PatternBytes(200000, 4));
  StartWindow();
  ASSERT_TRUE(DropFiles({docs}));
  EXPECT_EQ(PathBox().text(), Utf8(docs));

  Passwords(kPassword, kPassword);
  Button("encryptButton").click();
  const std::optional<QString> startedIn = AnswerFolderDialog(Utf8(folder_.path().string()));
  ASSERT_TRUE(startedIn);
  EXPECT_EQ(*startedIn, Utf8(folder_.path().string())) << "the folder's parent";
  const std::optional<ShownMessage> done = AnswerJobMessage();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->text, QStringLiteral("完成 2 个，失败 0 个"));
  EXPECT_EQ(done->icon, QMessageBox::Information);
  WaitForJobsToEnd();
  EXPECT_EQ(NamesIn(docs), (std::vector<std::string>{"sub", "四.txt", "已加密_四.txt"}));
  EXPECT_EQ(NamesIn(folder_.File("docs/sub")), (std::vector<std::string>{"three.txt", "已加密_three.txt"}));

  ASSERT_TRUE(DropFiles({docs}));
  ConfirmationBox().clear();
  Button("decryptButton").click();
  const std::string opened = folder_.File("opened");
  std::filesystem::create_directory(opened);
  ASSERT_TRUE(AnswerFolderDialog(Utf8(opened)));
  const std::optional<ShownMessage> back = AnswerJobMessage();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, Utf8("完成 2 个，失败 0 个\n\n不是加密文件，保持原样：\n" + folder_.File("docs/sub/three.txt") +
                             "\n" + folder_.File("docs/四.txt")));
  EXPECT_EQ(back->title, QStringLiteral("成功"));
  EXPECT_EQ(back->icon, QMessageBox::Information);
  WaitForJobsToEnd();
  EXPECT_EQ(ReadBytes(opened + "/docs/已解密_四.txt"), ReadBytes(folder_.File("docs/四.txt")));
  EXPECT_EQ(ReadBytes(opened + "/docs/sub/已解密_three.txt"), ReadBytes(folder_.File("docs/sub/three.txt")));
}

// A new folder's name typed into the folder dialog is taken, as the command
// line's -t takes one; the run makes it, and the folder on the way, when it
// names the first output there.
TEST_F(WindowBatchTest, TheFolderDialogTakesANewFoldersName) {
  StartWindow();
  ASSERT_TRUE(DropFiles({first_, second_}));
  // Strong enough that no weak-password box comes before the folder dialog.
  Passwords(QStringLiteral("secret kx7mpq"), QStringLiteral("secret kx7mpq"));
  Button("encryptButton").click();
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return !Shown<QFileDialog>().empty() && (dialog = Shown<QFileDialog>().front()); }));
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(nameField, nullptr);
  ASSERT_NE(buttons, nullptr);
  QPushButton* choose = buttons->button(QDialogButtonBox::Open);
  ASSERT_NE(choose, nullptr);
  nameField->setText(QStringLiteral("新的/里面"));
  EXPECT_TRUE(choose->isEnabled()) << "a new folder's name can be chosen";
  choose->click();
  const std::optional<ShownMessage> done = AnswerJobMessage();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->text, QStringLiteral("完成 2 个，失败 0 个"));
  WaitForJobsToEnd();
  const std::string made = folder_.File("新的/里面");
  EXPECT_EQ(NamesIn(made), (std::vector<std::string>{"已加密_two.bin", "已加密_一.txt"}));

  // A name that is a file is not a folder, new or old: the dialog stays.
  ASSERT_TRUE(DropFiles({first_, second_}));
  Button("encryptButton").click();
  ASSERT_TRUE(WaitUntil([&] { return !Shown<QFileDialog>().empty() && (dialog = Shown<QFileDialog>().front()); }));
  nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(nameField, nullptr);
  nameField->setText(Utf8(first_));
  static_cast<QDialog*>(dialog)->accept();
  QApplication::processEvents();
  EXPECT_TRUE(dialog->isVisible()) << "a file is no folder to save in";
  dialog->reject();
  WaitForJobsToEnd();
  EXPECT_TRUE(Shown<QMessageBox>().empty());
}

// A name made under another locale (Latin-1, or code page 936 on a disk from
// Windows) is no UTF-8: the path box keeps its bytes, from the arguments, from
// a run's outputs and from a drop alike, so the jobs find the very files.
TEST_F(WindowBatchTest, NamesThatAreNotUtf8GoThroughThePathBoxUnchanged) {
  const std::string latin1 = folder_.File("caf\xe9.txt");
  const std::string cp936 = folder_.File("\xb1\xa8\xb8\xe6.bin");
  WriteBytes(latin1, PatternBytes(4000, 4));
  WriteBytes(cp936, PatternBytes(70000, 5));
  StartWindow({latin1, cp936});

  Passwords(kPassword, kPassword);
  Button("encryptButton").click();
  const std::string encrypted = folder_.File("sealed");
  std::filesystem::create_directory(encrypted);
  ASSERT_TRUE(AnswerFolderDialog(Utf8(encrypted)));
  const std::optional<ShownMessage> done = AnswerJobMessage();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->text, QStringLiteral("完成 2 个，失败 0 个"));
  WaitForJobsToEnd();
  const std::string prefix = "已加密_";
  EXPECT_EQ(NamesIn(encrypted), (std::vector<std::string>{prefix + "caf\xe9.txt", prefix + "\xb1\xa8\xb8\xe6.bin"}));
  const QString outputs = PathBox().text();

  // The outputs dropped as a file manager sends them: their bytes, percent-encoded.
  PathBox().clear();
  QList<QUrl> urls;
  for (const std::string& name : NamesIn(encrypted)) {
    const QByteArray path = QByteArray::fromStdString(encrypted + "/" + name);
    urls.push_back(QUrl::fromEncoded("file://" + path.toPercentEncoding("/")));
  }
  ASSERT_TRUE(DropUrls(urls));
  EXPECT_EQ(PathBox().text(), outputs);

  ConfirmationBox().clear();
  Button("decryptButton").click();
  const std::string decrypted = folder_.File("opened");
  std::filesystem::create_directory(decrypted);
  ASSERT_TRUE(AnswerFolderDialog(Utf8(decrypted)));
  const std::optional<ShownMessage> back = AnswerJobMessage();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, QStringLiteral("完成 2 个，失败 0 个"));
  WaitForJobsToEnd();
  const std::string opened = decrypted + "/已解密_";
  EXPECT_EQ(ReadBytes(opened + "caf\xe9.txt"), ReadBytes(latin1));
  EXPECT_EQ(ReadBytes(opened + "\xb1\xa8\xb8\xe6.bin"), ReadBytes(cp936));
}

}  // namespace
}  // namespace zorvanel::testing
