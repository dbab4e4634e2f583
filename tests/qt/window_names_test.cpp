// Names with a line break handed to the real window. The path box lists paths
// one per line, so a folder named "evil\n" (in any downloaded or shared tree)
// could hand in "share/evil\n/home/me/secret.txt" and make the window work on
// "/home/me/secret.txt", a file nobody chose. Here such a name comes as an
// argument and as a drop, a user then presses the button and accepts every
// dialog with the share folder: nothing is written there, the other file is
// untouched, and the user is told which name was refused.
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "engine/file_encryption.h"
#include "platform/files.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

enum class Handed { AsArgument, AsDrop };

struct Case {
  const char* name;
  Handed handed;
  const char* button;
  bool victimEncrypted;  // decrypting would write the victim's content in plain text
  const char* afterPress;  // what the press says of the box's own text
};

constexpr Case kCases[] = {
    {"ArgumentThenEncrypt", Handed::AsArgument, "encryptButton", false, "指定文件不存在！"},
    {"ArgumentThenDecrypt", Handed::AsArgument, "decryptButton", true, "打开指定加密文件失败！"},
    {"DropThenEncrypt", Handed::AsDrop, "encryptButton", false, "指定文件不存在！"},
    {"DropThenDecrypt", Handed::AsDrop, "decryptButton", true, "打开指定加密文件失败！"},
};

const QString kPassword = QStringLiteral("pw");

// The drop as the desktop makes it: enter, then drop, on the window.
bool Drop(QWidget& window, const std::vector<std::string>& paths) {
  QList<QUrl> urls;
  for (const std::string& path : paths) {
    urls.push_back(QUrl::fromEncoded("file://" + QByteArray(path.data(), static_cast<qsizetype>(path.size()))
                                                      .toPercentEncoding("/")));
  }
  QMimeData data;
  data.setUrls(urls);
  QWindow& native = *window.windowHandle();
  QDragEnterEvent enter(QPoint(20, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&native, &enter);
  QDropEvent drop(QPointF(20, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&native, &drop);
  return drop.isAccepted();
}

class WindowNamesTest : public WindowTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    share_ = folder_.File("share");
    std::filesystem::create_directories(folder_.path() / "victim" / "home" / "me" / "private");
    victim_ = folder_.File("victim/home/me/private/secret.txt");
    WriteBytes(victim_, PatternBytes(2000, 7));
  }

  // The name whose second line is the victim: a real file under share/evil⏎/.
  std::string CraftedName(const std::string& victim) {
    const std::string crafted = share_ + "/evil\n" + victim;
    std::filesystem::create_directories(std::filesystem::path(crafted).parent_path());
    WriteBytes(crafted, PatternBytes(100, 9));
    return crafted;
  }

  // Presses the button as a trusting user: any dialog is answered with the
  // share folder, then the box at the end is read and closed.
  std::optional<ShownMessage> PressAndAcceptEverything(const char* button) {
    PasswordBox().setText(kPassword);
    ConfirmationBox().setText(kPassword);
    Button(button).click();
    if (!WaitUntil([] { return !Shown<QMessageBox>().empty() || !Shown<QFileDialog>().empty(); })) return {};
    if (!Shown<QFileDialog>().empty()) {
      if (Shown<QFileDialog>().front()->fileMode() == QFileDialog::Directory) {
        (void)AnswerFolderDialog(Utf8(share_));
      } else {
        (void)AnswerSaveDialog(Utf8(share_ + "/out.bin"));
      }
    }
    std::optional<ShownMessage> shown = AnswerJobMessage();
    WaitForJobsToEnd();
    return shown;
  }

  std::vector<std::string> Everything(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string share_;
  std::string victim_;
};

TEST_P(WindowNamesTest, ANameWithALineFeedIsRefusedAndNoOtherFileIsTouched) {
  std::string victim = victim_;
  if (GetParam().victimEncrypted) {
    victim = folder_.File("victim/home/me/private/已加密_secret.txt");
    ASSERT_EQ(EncryptFileTo(SystemFiles(), victim_, victim, "pw", nullptr), EncryptOutcome::Written);
  }
  const std::string crafted = CraftedName(victim);
  const std::vector<std::uint8_t> victimBytes = ReadBytes(victim);
  const std::vector<std::string> shareBefore = Everything(share_);

  if (GetParam().handed == Handed::AsArgument) {
    StartWindow({crafted});
  } else {
    StartWindow();
    EXPECT_TRUE(Drop(*window_, {crafted}));
  }
  // Without a refusal the press below still shows what the window would do.
  if (const std::optional<ShownMessage> refusal = AnswerJobMessage(); refusal) {
    EXPECT_EQ(refusal->text, Utf8("文件名“" + share_ + "/evil\\u{a}" + victim + "”含有换行符，不能使用！"));
    EXPECT_EQ(refusal->title, QStringLiteral("错误"));
    EXPECT_EQ(refusal->icon, QMessageBox::Critical);
  } else {
    ADD_FAILURE() << "no refusal shown";
  }
  EXPECT_EQ(PathBox().text(), QStringLiteral("可直接拖拽文件到这里")) << "the box keeps its text";

  const std::optional<ShownMessage> after = PressAndAcceptEverything(GetParam().button);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->text, QString::fromUtf8(GetParam().afterPress));
  EXPECT_EQ(Everything(share_), shareBefore) << "nothing written in the share folder";
  EXPECT_EQ(ReadBytes(victim), victimBytes);
  EXPECT_EQ(Everything(folder_.File("victim")).size(), GetParam().victimEncrypted ? 5u : 4u)
      << "nothing written beside the victim";
}

INSTANTIATE_TEST_SUITE_P(Handed, WindowNamesTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// One bad name among several dropped (first, middle, last) refuses the whole
// drop: the list is built only from names without a line break. Good names
// still go in one per line.
TEST_F(WindowNamesTest, OneBadNameAmongSeveralDroppedRefusesTheDrop) {
  const std::string crafted = CraftedName(victim_);
  const std::string good = folder_.File("good.txt");
  WriteBytes(good, PatternBytes(10, 1));
  StartWindow();
  for (const std::vector<std::string>& dropped : {std::vector<std::string>{crafted, good, good},
                                                  std::vector<std::string>{good, crafted, good},
                                                  std::vector<std::string>{good, good, crafted}}) {
    EXPECT_TRUE(Drop(*window_, dropped));
    const std::optional<ShownMessage> refusal = AnswerJobMessage();
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->text.contains(QStringLiteral("evil\\u{a}")));
    EXPECT_EQ(PathBox().text(), QStringLiteral("可直接拖拽文件到这里"));
  }
  EXPECT_TRUE(Drop(*window_, {good, victim_}));
  EXPECT_EQ(PathBox().text(), Utf8(good + "\r\n" + victim_ + "\r\n"));
  EXPECT_TRUE(Shown<QMessageBox>().empty());
}

}  // namespace
}  // namespace zorvanel::testing
