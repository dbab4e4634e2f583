// The format the window encrypts in: a checked entry in the window's context
// menu beside the languages, remembered as "format" beside "language" in the
// user's settings, said by the encrypt button's tooltip, and explained by the
// menu's "About the two formats…". A weak password asks Continue or Cancel
// before the save dialog.
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "texts/texts.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

// Turns a Text into the QString that widgets are compared against, through the UTF-8 bytes TextOf
// returns.
QString Words(Text text) { return Utf8(std::string(TextOf(text))); }

class FormatMenuTest : public WindowTest {
 protected:
  // Opens the context menu as a right click on the window does and runs
  // `use` on it; the menu is closed afterwards.
  void InContextMenu(const std::function<void(QMenu&)>& use) {
    // The expectation after sendEvent shows the menu is handled before sendEvent returns, so a
    // timer that polls for the active popup every 10 ms is how the test reaches the open menu.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &use] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // No popup is showing yet, so the timer keeps polling on its next tick.
      if (menu == nullptr) return;
      // The timer stops before `use` runs, so the handler runs only once even when `use` spins an
      // event loop, as the about entry's box does.
      poll.stop();
      use(*menu);
      menu->close();
    });
    poll.start(10);
    QGroupBox& frame = Find<QGroupBox>("groupBox");
    // A point just inside the group box near its lower left corner, given in the frame's own
    // coordinates and again in global ones, as a real right click carries both.
    const QPoint inFrame(2, frame.height() - 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inFrame, frame.mapToGlobal(inFrame));
    QApplication::sendEvent(&frame, &event);
    // The timer stops only when a popup was found, so a timer still running means no menu appeared
    // while the event was handled.
    EXPECT_FALSE(poll.isActive()) << "no menu was shown";
  }

  // Looks an action up by its object name; a missing action fails the test but returns null, so
  // callers can skip using it.
  static QAction* Entry(QMenu& menu, const char* name) {
    QAction* action = menu.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The strong entry as the menu shows it: its text and whether it is checked.
  std::pair<QString, bool> StrongEntry() {
    // If the entry is missing, the pair stays empty and unchecked, and the caller's comparison
    // reports that.
    std::pair<QString, bool> seen;
    InContextMenu([&seen](QMenu& menu) {
      if (QAction* strong = Entry(menu, "strongFormatAction")) seen = {strong->text(), strong->isChecked()};
    });
    return seen;
  }

  void ClickStrongEntry() {
    InContextMenu([](QMenu& menu) {
      if (QAction* strong = Entry(menu, "strongFormatAction")) strong->trigger();
    });
  }

  QString StoredFormat() {
    // Reads the settings file straight from disk in the test's configuration folder, so the check
    // proves the choice was saved and not only held by the window.
    QSettings file(Utf8(configuration_.File("zorvanel/zorvanel.conf")), QSettings::IniFormat);
    return file.value(QStringLiteral("software/qoxtv/format")).toString();
  }
};

TEST_F(FormatMenuTest, TheStrongEntryIsCheckedRememberedAndShownInTheTooltip) {
  StartWindow();
  // On a fresh configuration the strong entry is unchecked, the window encrypts in the compatible
  // format and the tooltip is the plain one.
  EXPECT_EQ(StrongEntry(), std::make_pair(QStringLiteral("强加密（新格式）"), false));
  EXPECT_EQ(window_->CurrentFormat(), FileFormat::Compatible);
  EXPECT_EQ(Button("encryptButton").toolTip(), Words(Text::EncryptTooltip));

  // Triggering the checkable entry switches the format to strong; the same trigger made later
  // switches it back.
  ClickStrongEntry();
  EXPECT_EQ(window_->CurrentFormat(), FileFormat::Strong);
  EXPECT_EQ(StrongEntry().second, true);
  EXPECT_EQ(Button("encryptButton").toolTip(), Words(Text::EncryptStrongTooltip));
  EXPECT_EQ(StoredFormat(), QStringLiteral("strong"));

  // The next start writes the strong format too, in either language.
  window_.reset();
  StartWindow();
  EXPECT_EQ(window_->CurrentFormat(), FileFormat::Strong);
  EXPECT_EQ(Button("encryptButton").toolTip(), Words(Text::EncryptStrongTooltip));
  // Changing the language translates the tooltip and the menu text again but keeps the remembered
  // format.
  window_->PickLanguage(Language::English);
  EXPECT_EQ(Button("encryptButton").toolTip(),
            Utf8(std::string(TextOf(Text::EncryptStrongTooltip, Language::English))));
  EXPECT_EQ(StrongEntry(), std::make_pair(QStringLiteral("Strong encryption (new format)"), true));

  // A second trigger of the checked entry returns to compatible and stores "compatible".
  ClickStrongEntry();
  EXPECT_EQ(window_->CurrentFormat(), FileFormat::Compatible);
  EXPECT_EQ(StoredFormat(), QStringLiteral("compatible"));
}

TEST_F(FormatMenuTest, AnUnknownRememberedFormatMeansCompatible) {
  {
    QSettings file(Utf8(configuration_.File("zorvanel/zorvanel.conf")), QSettings::IniFormat);
    // A stored value that is neither known name must fall back to compatible.
    file.setValue(QStringLiteral("software/qoxtv/format"), QStringLiteral("aes"));
  }
  StartWindow();
  EXPECT_EQ(window_->CurrentFormat(), FileFormat::Compatible);
  EXPECT_EQ(StrongEntry().second, false);
}

TEST_F(FormatMenuTest, AboutTheTwoFormatsShowsItsBox) {
  StartWindow();
  InContextMenu([](QMenu& menu) {
    QAction* about = Entry(menu, "aboutFormatsAction");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("关于两种格式…"));
    // The box is modal for the window: answer it from the event loop.
    QTimer::singleShot(0, [] {
      // The box may not be shown yet when this runs, so the test waits for it before answering.
      ASSERT_TRUE(WaitUntil([] { return !Shown<QMessageBox>().empty(); }));
      QMessageBox* box = Shown<QMessageBox>().front();
      EXPECT_EQ(box->windowTitle(), QStringLiteral("两种格式"));
      EXPECT_TRUE(box->text().contains(QStringLiteral("指定文件不是加密文件！"))) << box->text().toStdString();
      box->button(QMessageBox::Ok)->click();
    });
    // trigger() stays in the box's modal loop until the OK click above closes it.
    about->trigger();
  });
}

TEST_F(FormatMenuTest, AWeakPasswordAsksBeforeTheSaveDialog) {
  StartWindow();
  const std::string source = folder_.File("notes.txt");
  WriteBytes(source, PatternBytes(1000, 3));
  PathBox().setText(Utf8(source));
  // "pw" counts as a weak password, so encrypting asks a question before any save dialog opens.
  PasswordBox().setText(QStringLiteral("pw"));
  ConfirmationBox().setText(QStringLiteral("pw"));

  Button("encryptButton").click();
  // Answering false is Cancel: the job ends with no save dialog, no further message and no new
  // file in the folder.
  const std::optional<ShownMessage> question = AnswerJobQuestion(false);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->title, QStringLiteral("密码太弱"));
  EXPECT_EQ(question->icon, QMessageBox::Warning);
  WaitForJobsToEnd();
  EXPECT_TRUE(Shown<QFileDialog>().empty());
  EXPECT_TRUE(Shown<QMessageBox>().empty());
  EXPECT_EQ(NamesIn(folder_.path()), (std::vector<std::string>{"notes.txt"}));

  // On a second try the question's two buttons are found by their object names and carry Continue
  // and Cancel.
  Button("encryptButton").click();
  ASSERT_TRUE(WaitUntil([] { return !Shown<QMessageBox>().empty(); }));
  QMessageBox* box = Shown<QMessageBox>().front();
  EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("goOnButton"))->text(), QStringLiteral("继续"));
  EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("stopButton"))->text(), QStringLiteral("取消"));
  // Continue leads to the save dialog and then to the success message.
  ASSERT_TRUE(AnswerJobQuestion(true));
  ASSERT_TRUE(AnswerSaveDialog(Utf8(folder_.File("notes.enc"))));
  const std::optional<ShownMessage> done = AnswerJobMessage();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->title, QStringLiteral("成功"));
}

TEST_F(FormatMenuTest, AStrongFileRoundTripsThroughTheWindow) {
  setenv("ZORVANEL_TEST_ARGON2", "1,8192", 1);  // the same format at a test's cost
  StartWindow();
  // The strong format is chosen before encrypting, because the header check below relies on it.
  ClickStrongEntry();
  const std::vector<std::uint8_t> content = PatternBytes(300000, 8);
  const std::string source = folder_.File("报告.txt");
  WriteBytes(source, content);
  const QString folder = Utf8(folder_.path().string());
  const QString password = QStringLiteral("密码 kx7mpqzw3hrv");

  PathBox().setText(Utf8(source));
  PasswordBox().setText(password);
  ConfirmationBox().setText(password);
  Button("encryptButton").click();
  // AnswerSaveDialog returns the name the dialog suggested; for encryption it is the source name
  // with ".zvn" added.
  const std::optional<QString> suggested = AnswerSaveDialog(folder + QStringLiteral("/报告.txt.zvn"));
  ASSERT_TRUE(suggested);
  EXPECT_EQ(*suggested, folder + QStringLiteral("/报告.txt.zvn"));
  const std::optional<ShownMessage> encrypted = AnswerJobMessage();
  ASSERT_TRUE(encrypted);
  EXPECT_EQ(encrypted->title, QStringLiteral("成功"));
  // The password is long enough that no weak-password question is asked.
  EXPECT_EQ(questionsContinued_, 0);
  const std::vector<std::uint8_t> written = ReadBytes(folder_.File("报告.txt.zvn"));
  ASSERT_GE(written.size(), 8u);
  // A file written in the strong format starts with these eight fixed bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + 8),
            (std::vector<std::uint8_t>{0xC1, 'Z', 'V', 'N', 0x0D, 0x0A, 0x1A, 0x0A}));

  // With the source removed, the final byte comparison proves that decryption wrote the file anew.
  std::filesystem::remove(source);
  PathBox().setText(folder + QStringLiteral("/报告.txt.zvn"));
  // Decryption succeeds with the confirmation box empty.
  ConfirmationBox().clear();
  Button("decryptButton").click();
  // The name suggested for decryption drops the ".zvn" ending.
  const std::optional<QString> back = AnswerSaveDialog(folder + QStringLiteral("/报告.txt"));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, folder + QStringLiteral("/报告.txt"));
  const std::optional<ShownMessage> decrypted = AnswerJobMessage();
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(decrypted->title, QStringLiteral("成功"));
  EXPECT_EQ(ReadBytes(source), content);
}

}  // namespace
}  // namespace zorvanel::testing
