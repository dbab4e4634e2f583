// The window as a user meets it: its controls and places, the path taken from
// the command line and from drops, the small controls, Esc.
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "app/window_layout.h"
#include "qt_layout.h"
#include "run_window.h"
#include "window_harness.h"
#include "texts/texts.h"

namespace zorvanel::testing {
namespace {

using qt::MainWindow;
using qt::ObjectNameOf;
using qt::ToQRect;

// Reads the caption a control shows, for comparison with the layout's caption; anything that is
// not an edit, a button or a label is read as a group box.
QString TextOfControl(QWidget& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(&control)) return label->text();
  return qobject_cast<QGroupBox*>(&control)->title();
}

class MainWindowTest : public WindowTest {};

TEST_F(MainWindowTest, OpensCentredOnTopWithEveryControlInPlace) {
  StartWindow();
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The outer size is centred on the primary screen. For example, a 1920×1080 screen at the origin
  // with an outer size of 400×300 gives ((1920−400)/2, (1080−300)/2) = (760, 390).
  EXPECT_EQ(window_->pos(), QPoint(screen.x() + (screen.width() - kOuterSize.width) / 2,
                                   screen.y() + (screen.height() - kOuterSize.height) / 2));
  EXPECT_TRUE(window_->IsAlwaysOnTop());
  // The native window's flags are checked as well as the window's own accessor.
  EXPECT_TRUE(window_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  const Qt::WindowFlags flags = window_->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

  // Each control in the shared layout table is checked for its place, whether it is visible and
  // enabled, and its caption.
  for (const ControlLayout& expected : WindowLayout()) {
    const char* name = ObjectNameOf(expected.kind);
    SCOPED_TRACE(name);
    auto& control = Find<QWidget>(name);
    // The control's origin is mapped into window coordinates, since controls may sit inside the
    // group box.
    const QRect inClientArea(control.mapTo(window_.get(), QPoint(0, 0)), control.size());
    EXPECT_EQ(inClientArea, ToQRect(expected.place));
    EXPECT_TRUE(window_->rect().contains(inClientArea));
    EXPECT_TRUE(control.isVisible() && control.isEnabled());
    // A control with no caption in the layout must show empty text.
    const QString text = expected.caption ? Utf8(std::string(TextOf(*expected.caption))) : QString();
    EXPECT_EQ(TextOfControl(control), text);
  }
  EXPECT_TRUE(Button("onTopBox").isCheckable());
  EXPECT_TRUE(Button("onTopBox").isChecked());
  EXPECT_FALSE(Find<QCheckBox>("showPasswordBox").isChecked());
  EXPECT_EQ(PasswordBox().echoMode(), QLineEdit::Password);
  EXPECT_EQ(ConfirmationBox().echoMode(), QLineEdit::Password);

  // A picture of the window beside the test program, for a reviewer's eyes.
  EXPECT_TRUE(window_->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/zorvanel-window.png")));
}

TEST_F(MainWindowTest, ResizingMovesNoControl) {
  StartWindow();
  // After a resize the controls keep their fixed places, measured in their parent.
  window_->resize(500, 300);
  EXPECT_EQ(Find<QWidget>("rememberButton").geometry(), ToQRect(PlaceInParent(LayoutOf(ControlKind::RememberButton))));
  EXPECT_EQ(PathBox().geometry(), ToQRect(PlaceInParent(LayoutOf(ControlKind::PathBox))));
}

TEST_F(MainWindowTest, ArgumentsBecomeThePathsUnchanged) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    const char* pathBox;
  };
  // Each argument becomes one path unchanged and untrimmed. Several paths each get "\r\n" after
  // them, and empty ones are skipped. An empty first argument leaves the hint, as no argument
  // does.
  const Case cases[] = {
      {"no argument", {}, "可直接拖拽文件到这里"},
      {"path with spaces", {"/home/user/My Files/a b.txt"}, "/home/user/My Files/a b.txt"},
      {"several, one per line as a drop gives them", {"/home/user/My Files/a b.txt", "x", "", "报告.txt"},
       "/home/user/My Files/a b.txt\r\nx\r\n报告.txt\r\n"},
      {"relative, as typed", {"  报告.txt"}, "  报告.txt"},
      {"empty first argument", {"", "/tmp/a.txt"}, "可直接拖拽文件到这里"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.label);
    // Each case starts a fresh window.
    StartWindow(item.arguments);
    EXPECT_EQ(PathBox().text(), QString::fromUtf8(item.pathBox));
  }
}

class DropTest : public MainWindowTest {
 protected:
  // Drags the data over a point of the window and drops it there, as the
  // window system delivers it; true when the window accepted the drop.
  bool Drop(QMimeData& data, QPoint where) {
    // The events go to the native QWindow, so Qt's routing to the widget under the point is
    // covered as well.
    QWindow& native = *window_->windowHandle();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&native, &enter);
    // A refused enter event means the drop would never be delivered.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(where), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&native, &drop);
    return drop.isAccepted();
  }
};

TEST_F(DropTest, FilesDroppedOnAnyControlFillThePathBox) {
  StartWindow();
  const QString first = Utf8(folder_.File("报告 1.txt"));
  const QString second = Utf8(folder_.File("b.bin"));
  const QString folder = Utf8(folder_.path().string());

  QMimeData one;
  one.setUrls({QUrl::fromLocalFile(first)});
  // A single file fills the path box with its path alone and no line ending, even when dropped on
  // the password box.
  ASSERT_TRUE(Drop(one, PasswordBox().mapTo(window_.get(), QPoint(5, 5))));
  EXPECT_EQ(PathBox().text(), first);

  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
  ASSERT_TRUE(Drop(two, QPoint(20, 15)));
  // Two files give each path followed by "\r\n".
  EXPECT_EQ(PathBox().text(), first + "\r\n" + second + "\r\n");

  QMimeData aFolder;
  aFolder.setUrls({QUrl::fromLocalFile(folder)});
  // A dropped folder is accepted the same way a file is.
  ASSERT_TRUE(Drop(aFolder, QPoint(275, 135)));
  EXPECT_EQ(PathBox().text(), folder);
}

TEST_F(DropTest, TextAndLinksAreRefused) {
  StartWindow();
  QMimeData text;
  text.setText(QStringLiteral("/etc/hostname"));
  // Plain text, a web link, and a local file mixed with a link are each refused whole, and the
  // path box keeps its hint.
  EXPECT_FALSE(Drop(text, PathBox().mapTo(window_.get(), QPoint(5, 5))));

  QMimeData link;
  link.setUrls({QUrl(QStringLiteral("https://www.example.org/a.txt"))});
  EXPECT_FALSE(Drop(link, QPoint(20, 15)));

  QMimeData mixed;
  mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl(QStringLiteral("https://www.example.org/"))});
  EXPECT_FALSE(Drop(mixed, QPoint(20, 15)));

  EXPECT_EQ(PathBox().text(), QStringLiteral("可直接拖拽文件到这里"));
}

TEST_F(MainWindowTest, EscAloneClosesTheWindowFromAnyControl) {
  for (const char* focused : {"pathBox", "passwordBox", "encryptButton", "showPasswordBox"}) {
    SCOPED_TRACE(focused);
    // A fresh window is started for each focused control.
    StartWindow();
    QSignalSpy closed(window_.get(), &MainWindow::closed);
    // Esc with Shift must not close the window; only Esc with no modifier closes it, and closed is
    // emitted exactly once.
    QTest::keyClick(&Find<QWidget>(focused), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(window_->isVisible());
    QTest::keyClick(&Find<QWidget>(focused), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(closed.count(), 1);
  }
}

// `zorvanel notes.txt` typed in a shell names the shell's notes.txt, although
// start-up then moves the process to the program's folder.
TEST(ProgramTest, ARelativePathIsTakenAgainstTheFolderTheProgramWasStartedFrom) {
  const TempFolder configuration;
  const TempFolder startFolder;
  // Settings go to a temporary folder, so the run leaves the user's own settings alone.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Utf8(configuration.path().string()));
  qt::SettingsUserStore store(qt::kPasswordValue);
  qt::SettingsUserStore languageStore(qt::kLanguageValue);
  // RunProgram moves the current folder; it is restored afterwards so later tests run where they
  // started.
  const QString currentBefore = QDir::currentPath();
  QString pathAtStart;
  QString currentWhileRunning;
  // Runs once RunProgram's event loop has started: records the visible window's path and the
  // current folder, then closes the window to end the loop.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<MainWindow*>(widget);
      if (window == nullptr || !window->isVisible()) continue;
      pathAtStart = window->PathText();
      currentWhileRunning = QDir::currentPath();
      window->close();
    }
  });
  const QObject guard;
  // If the window never closes, the loop ends with 1 and the test fails instead of hanging; the
  // guard object stops the timer from firing after this test.
  QTimer::singleShot(20000, &guard, [] { QCoreApplication::exit(1); });

  // The start folder passed here is the base that the relative argument is resolved against.
  EXPECT_EQ(qt::RunProgram(store, languageStore, {"资料/notes.txt"}, startFolder.path().string()), 0);
  QDir::setCurrent(currentBefore);

  EXPECT_EQ(pathAtStart, Utf8(startFolder.File("资料/notes.txt")));
  // The process itself runs in the program's folder while the window is open.
  EXPECT_EQ(currentWhileRunning, QCoreApplication::applicationDirPath());
}

TEST(ProgramTest, EscEndsTheProgramWithExitCodeZero) {
  const TempFolder configuration;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Utf8(configuration.path().string()));
  qt::SettingsUserStore store(qt::kPasswordValue);
  qt::SettingsUserStore languageStore(qt::kLanguageValue);
  QString pathAtStart;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<MainWindow*>(widget);
      if (window == nullptr || !window->isVisible()) continue;
      pathAtStart = window->PathText();
      // Esc in the password box should end RunWindow's loop with exit code zero.
      QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("passwordBox")), Qt::Key_Escape);
    }
  });
  // Should Esc fail, the loop still ends, with another code.
  const QObject guard;
  QTimer::singleShot(20000, &guard, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(qt::RunWindow(store, languageStore, {"/data/a b.txt"}), 0);
  // An absolute path with a space in it reaches the path box unchanged.
  EXPECT_EQ(pathAtStart, QStringLiteral("/data/a b.txt"));
}

TEST_F(MainWindowTest, TabVisitsEveryControlInReadingOrder) {
  StartWindow();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QStringList stops;
  for (const ControlLayout& control : WindowLayout()) {
    // The tab stops are the layout's focus-taking controls, in table order.
    if (control.takesFocus) stops.append(QString::fromLatin1(ObjectNameOf(control.kind)));
  }
  window_->findChild<QWidget*>(stops.front())->setFocus();
  QStringList visited{QApplication::focusWidget()->objectName()};
  // One Tab per stop ends back on the first control, and Backtab from there reaches the last.
  for (qsizetype step = 0; step < stops.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.append(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(visited.join(u' '), (stops + QStringList{stops.front()}).join(u' '));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), stops.back());
}

TEST_F(MainWindowTest, ShowPasswordUnmasksBothBoxesAndMasksThemAgain) {
  StartWindow();
  PasswordBox().setText(QStringLiteral("口令"));
  auto& showPassword = Find<QCheckBox>("showPasswordBox");
  // A mouse click, rather than setChecked, drives the box the way a user does.
  QTest::mouseClick(&showPassword, Qt::LeftButton);
  EXPECT_EQ(PasswordBox().echoMode(), QLineEdit::Normal);
  EXPECT_EQ(ConfirmationBox().echoMode(), QLineEdit::Normal);
  QTest::mouseClick(&showPassword, Qt::LeftButton);
  EXPECT_EQ(PasswordBox().echoMode(), QLineEdit::Password);
  EXPECT_EQ(ConfirmationBox().echoMode(), QLineEdit::Password);
  EXPECT_EQ(PasswordBox().text(), QStringLiteral("口令"));
  // Masked again, the two-character password shows as two asterisks, one per character.
  EXPECT_EQ(PasswordBox().displayText(), QStringLiteral("**"));
}

TEST_F(MainWindowTest, OnTopBoxSwitchesTheWindowOrder) {
  StartWindow();
  QTest::mouseClick(&Button("onTopBox"), Qt::LeftButton);
  EXPECT_FALSE(Button("onTopBox").isChecked());
  EXPECT_FALSE(window_->IsAlwaysOnTop());
  // Unchecking clears the native stays-on-top flag, and the window stays visible after its flags
  // change.
  EXPECT_FALSE(window_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window_->isVisible());
  QTest::mouseClick(&Button("onTopBox"), Qt::LeftButton);
  EXPECT_TRUE(window_->IsAlwaysOnTop());
  EXPECT_TRUE(window_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MainWindowTest, AboutBoxBlocksTheWindowAndLiftsOnTopWhileOpen) {
  StartWindow();
  std::optional<ShownMessage> shown;
  bool windowBlocked = false;
  // AnswerModal runs the first lambda, then hands the modal that opens to the second lambda while
  // the box's loop runs.
  AnswerModal([&] { Button("aboutButton").click(); },
              [&](QWidget& modal) {
                auto& box = dynamic_cast<QMessageBox&>(modal);
                // Records whether the window was on top while the box was open; the window must be
                // lowered then and on top again after the box closes.
                shown = ShownMessage{box.text(), box.windowTitle(), box.icon(), window_->IsAlwaysOnTop()};
                windowBlocked = QApplication::activeModalWidget() == &box && box.isModal();
                box.button(QMessageBox::Ok)->click();
              });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->title, QStringLiteral("Zorvanel 最终版"));
  EXPECT_EQ(shown->icon, QMessageBox::NoIcon);
  EXPECT_FALSE(shown->windowOnTopWhileShown);
  EXPECT_TRUE(windowBlocked);
  // The box shows the text with each "\r\n" turned into "\n".
  EXPECT_EQ(shown->text, Utf8(std::string(TextOf(Text::AboutText))).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_TRUE(window_->IsAlwaysOnTop());
}

TEST(AboutText, KeepsItsLinesAndBreaks) {
  // The about text keeps its "\r\n" breaks, and its last line, which starts with "From:", has no
  // break after it.
  const std::string text(TextOf(Text::AboutText));
  EXPECT_TRUE(text.starts_with("简介：\r\n\r\n本软件可对任何文件进行加密和解密"));
  EXPECT_NE(text.find("。\r\n\r\n用法：\r\n\r\n可直接拖拽文件到窗口上，\r\n"), std::string::npos);
  EXPECT_NE(text.find("路径。\r\n\r\n联系方式：\r\n\r\nMail:"), std::string::npos);
  const std::size_t from = text.rfind("\r\n");
  EXPECT_TRUE(text.substr(from + 2).starts_with("From:"));
  EXPECT_EQ(text.find('\n', from + 2), std::string::npos);
  for (const char* line : {"Mail:", "Home:", "From:"}) EXPECT_NE(text.find(line), std::string::npos) << line;
  // Every '\n' in the text must follow a '\r'.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    EXPECT_EQ(text[at - 1], '\r') << at;
  }
}

// The browse dialog opens where the source is, never in the program's folder.
TEST_F(MainWindowTest, BrowseOpensInTheSourcesFolderOrAtHome) {
  StartWindow();
  WriteBytes(folder_.File("源.txt"), {1});
  // The dialog opens in the source's folder only for an absolute path whose folder exists, whether
  // or not the file is there; otherwise it opens at home.
  const struct {
    const char* label;
    QString pathBox;
    QString folder;
  } cases[] = {
      {"an existing file", Utf8(folder_.File("源.txt")), Utf8(folder_.path().string())},
      {"a file not yet there, in an existing folder", Utf8(folder_.File("new.txt")), Utf8(folder_.path().string())},
      {"a missing folder", Utf8(folder_.File("missing/a.txt")), QDir::homePath()},
      {"a relative name", QStringLiteral("a.txt"), QDir::homePath()},
      {"nothing", QString(), QDir::homePath()},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.label);
    PathBox().setText(item.pathBox);
    QString opened;
    AnswerModal([&] { Button("browseButton").click(); },
                [&](QWidget& modal) {
                  auto& dialog = dynamic_cast<QFileDialog&>(modal);
                  opened = dialog.directory().absolutePath();
                  dialog.reject();
                });
    // Both sides are compared as absolute paths normalised through QDir.
    EXPECT_EQ(opened, QDir(item.folder).absolutePath());
  }
}

TEST_F(MainWindowTest, BrowseFillsThePathBoxAndRemembersTheChoice) {
  StartWindow();
  const std::string chosen = folder_.File("选中.txt");
  WriteBytes(chosen, {1, 2, 3});
  AnswerModal([&] { Button("browseButton").click(); },
              [&](QWidget& modal) {
                auto& dialog = dynamic_cast<QFileDialog&>(modal);
                EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
                // The path box holds its hint, no file: the dialog opens at home.
                EXPECT_EQ(dialog.directory().absolutePath(), QDir::homePath());
                // Typed into the name field, as a user would: selectFile leaves
                // the field alone once it has the focus, which depends on timing.
                auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(nameField, nullptr);
                nameField->setText(Utf8(chosen));
                static_cast<QDialog&>(dialog).accept();
              });
  // The chosen path replaces the hint in the path box.
  EXPECT_EQ(PathBox().text(), Utf8(chosen));

  // With other text typed, the dialog preselects the file chosen last, and cancelling leaves the
  // typed text in place.
  PathBox().setText(QStringLiteral("typed"));
  QString shownAgain;
  AnswerModal([&] { Button("browseButton").click(); },
              [&](QWidget& modal) {
                auto& dialog = dynamic_cast<QFileDialog&>(modal);
                shownAgain = dialog.selectedFiles().value(0);
                dialog.reject();
              });
  EXPECT_EQ(shownAgain, Utf8(chosen));
  EXPECT_EQ(PathBox().text(), QStringLiteral("typed"));
}

}  // namespace
}  // namespace zorvanel::testing
