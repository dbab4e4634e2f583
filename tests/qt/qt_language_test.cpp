// The window in each language: it starts in the environment's (English here),
// its context menu picks another at once and remembers it, every caption fits
// its fixed control, the full wording is in the tooltips, and Qt's own words
// (a box's button, a file dialog's title) follow.
#include <QAbstractButton>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTimer>

#include "app/window_layout.h"
#include "qt_layout.h"
#include "texts/texts.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

using qt::ObjectNameOf;

QString Words(Text text, Language language) { return Utf8(std::string(TextOf(text, language))); }


class QtLanguageTest : public WindowTest {
 protected:
  // Picks a language through the window's context menu, as a user does: a
  // right click on the window where no control has a menu of its own.
  void PickInContextMenu(Language language) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, language] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      poll.stop();
      bool found = false;
      for (QAction* action : menu->actions()) {
        if (action->text() != Words(Text::LanguageName, language)) continue;
        found = true;
        action->trigger();
      }
      EXPECT_TRUE(found) << "no menu entry for " << LanguageCode(language);
      menu->close();
    });
    poll.start(10);
    QGroupBox& frame = Find<QGroupBox>("groupBox");
    const QPoint inFrame(2, frame.height() - 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inFrame, frame.mapToGlobal(inFrame));
    QApplication::sendEvent(&frame, &event);
    EXPECT_FALSE(poll.isActive()) << "no menu was shown";
  }

  void ExpectEveryCaptionIn(Language language) {
    for (const ControlLayout& control : WindowLayout()) {
      SCOPED_TRACE(ObjectNameOf(control.kind));
      auto& widget = Find<QWidget>(ObjectNameOf(control.kind));
      if (control.caption && control.kind != ControlKind::PathBox) {
        EXPECT_EQ(CaptionOf(widget), Words(*control.caption, language));
      }
      if (const std::optional<Text> tooltip = TooltipOf(control.kind)) {
        EXPECT_EQ(widget.toolTip(), Words(*tooltip, language));
      }
    }
  }

  // Pictures beside the test program, for a reviewer's eyes.
  void SavePicture(const char* name) {
    EXPECT_TRUE(window_->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                     QString::fromLatin1(name)));
  }
};

TEST_F(QtLanguageTest, StartsInTheEnvironmentsLanguage) {
  StartWindow();
  EXPECT_EQ(window_->CurrentLanguage(), Language::English);
  ExpectEveryCaptionIn(Language::English);
  EXPECT_EQ(PathBox().text(), QStringLiteral("Drop a file here"));
  EXPECT_EQ(Button("rememberButton").text(), QStringLiteral("Keep"));
  SavePicture("zorvanel-window-en.png");
}

TEST_F(QtLanguageTest, TheContextMenuPicksALanguageAtOnceAndRemembersIt) {
  StartWindow();
  PickInContextMenu(Language::Chinese);
  EXPECT_EQ(window_->CurrentLanguage(), Language::Chinese);
  ExpectEveryCaptionIn(Language::Chinese);
  EXPECT_EQ(PathBox().text(), QStringLiteral("可直接拖拽文件到这里"));
  EXPECT_EQ(languageStore_->ReadValue(), "zh");
  SavePicture("zorvanel-window-zh.png");

  // The pick wins over the environment at the next start.
  window_.reset();
  StartWindow();
  EXPECT_EQ(window_->CurrentLanguage(), Language::Chinese);
  EXPECT_EQ(Button("encryptButton").text(), QStringLiteral("加密"));

  PickInContextMenu(Language::English);
  EXPECT_EQ(languageStore_->ReadValue(), "en");
  ExpectEveryCaptionIn(Language::English);
}

// The pick is the key "language" beside "password" in zorvanel.conf: one
// written by hand is obeyed at start, and each value keeps to its own key.
TEST_F(QtLanguageTest, ThePickIsAKeyBesideThePasswordInTheConfigurationFile) {
  QSettings file(Utf8(configuration_.File("zorvanel/zorvanel.conf")), QSettings::IniFormat);
  file.setValue(QStringLiteral("software/qoxtv/language"), QStringLiteral("zh"));
  file.sync();
  StartWindow();
  EXPECT_EQ(window_->CurrentLanguage(), Language::Chinese);

  PasswordBox().setText(QStringLiteral("secret"));
  Button("rememberButton").click();
  PickInContextMenu(Language::English);
  file.sync();
  EXPECT_EQ(file.value(QStringLiteral("software/qoxtv/language")), QStringLiteral("en"));
  EXPECT_TRUE(file.contains(QStringLiteral("software/qoxtv/password")));
  Button("rememberButton").click();  // forgets the password, keeps the pick
  file.sync();
  EXPECT_FALSE(file.contains(QStringLiteral("software/qoxtv/password")));
  EXPECT_EQ(file.value(QStringLiteral("software/qoxtv/language")), QStringLiteral("en"));
}

TEST_F(QtLanguageTest, APathInTheBoxStaysWhenTheLanguageChanges) {
  StartWindow({"/data/report.txt"});
  PickInContextMenu(Language::Chinese);
  EXPECT_EQ(PathBox().text(), QStringLiteral("/data/report.txt"));
}

// The tooltip that lists queued files speaks as the window does, and a pick
// rewords the one shown.
TEST_F(QtLanguageTest, TheQueuedFilesTooltipFollowsTheLanguage) {
  StartWindow({"/data/a.txt", "/data/报告.txt"});
  EXPECT_EQ(PathBox().toolTip(), QStringLiteral("2 files:\n/data/a.txt\n/data/报告.txt"));
  PickInContextMenu(Language::Chinese);
  EXPECT_EQ(PathBox().toolTip(), QStringLiteral("2 个文件：\n/data/a.txt\n/data/报告.txt"));
  PathBox().setText(QStringLiteral("/x\r\n/y\r\n/z\r\n"));
  EXPECT_EQ(PathBox().toolTip(), QStringLiteral("3 个文件：\n/x\n/y\n/z"));
  PickInContextMenu(Language::English);
  EXPECT_EQ(PathBox().toolTip(), QStringLiteral("3 files:\n/x\n/y\n/z"));
}

// The remember button keeps saying what its next press does, in the new words.
TEST_F(QtLanguageTest, TheRememberButtonKeepsItsStateAcrossLanguages) {
  StartWindow();
  PasswordBox().setText(QStringLiteral("secret"));
  Button("rememberButton").click();
  EXPECT_EQ(Button("rememberButton").text(), QStringLiteral("Forget"));
  EXPECT_EQ(Button("rememberButton").toolTip(), QStringLiteral("Forget the remembered password"));
  PickInContextMenu(Language::Chinese);
  EXPECT_EQ(Button("rememberButton").text(), QStringLiteral("删除密码"));
  EXPECT_EQ(Button("rememberButton").toolTip(), Words(Text::ForgetTooltip, Language::Chinese));
  Button("rememberButton").click();
  EXPECT_EQ(Button("rememberButton").text(), QStringLiteral("记住密码"));
  EXPECT_FALSE(store_->ValueExists());
}

// Each caption's ink within the area its fixed control draws it in, in every
// language (the ink: a full-width colon's empty half may pass the edge, as it
// always has); where a short caption had to be chosen, the tooltip says it all.
TEST_F(QtLanguageTest, EveryCaptionFitsItsControl) {
  StartWindow();
  for (const Language language : kEveryLanguage) {
    window_->PickLanguage(language);
    for (const bool remembered : {false, true}) {
      if (remembered != (Button("rememberButton").text() == Words(Text::ForgetCaption, language))) {
        Button("rememberButton").click();
      }
      for (const ControlLayout& control : WindowLayout()) {
        auto& widget = Find<QWidget>(ObjectNameOf(control.kind));
        const QString caption = CaptionOf(widget);
        if (caption.isEmpty()) continue;
        SCOPED_TRACE(std::string(LanguageCode(language)) + " " + caption.toStdString());
        const QFontMetrics metrics(widget.font());
        const QRect area = CaptionArea(widget);
        EXPECT_LE(metrics.boundingRect(caption).width(), area.width());
        EXPECT_LE(metrics.height(), widget.height());
      }
    }
  }
}

// A job started in English speaks English, Qt's button of its box too; Qt's
// own words follow a pick at once, as the browse dialog's title shows.
TEST_F(QtLanguageTest, JobsAndQtsOwnWordsFollowTheLanguage) {
  StartWindow();
  Button("encryptButton").click();
  std::optional<QString> okButton;
  QTimer::singleShot(0, [&] {
    if (!WaitUntil([] { return !Shown<QMessageBox>().empty(); })) return;
    okButton = Shown<QMessageBox>().front()->button(QMessageBox::Ok)->text();
  });
  const std::optional<ShownMessage> refusal = AnswerJobMessage();
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->text, QStringLiteral("Please enter the password!"));
  EXPECT_EQ(refusal->title, QStringLiteral("Error"));
  EXPECT_EQ(okButton, QStringLiteral("OK"));
  WaitForJobsToEnd();

  for (const auto& [language, title] : {std::pair{Language::Chinese, QStringLiteral("打开")},
                                        std::pair{Language::English, QStringLiteral("Open")}}) {
    PickInContextMenu(language);
    QString shownTitle;
    AnswerModal([&] { Button("browseButton").click(); },
                [&](QWidget& dialog) {
                  shownTitle = dialog.windowTitle();
                  const QString picture = QStringLiteral("/zorvanel-browse-%1.png").arg(Utf8(std::string(LanguageCode(language))));
                  EXPECT_TRUE(dialog.grab().save(QCoreApplication::applicationDirPath() + picture));
                  qobject_cast<QDialog*>(&dialog)->reject();
                });
    EXPECT_EQ(shownTitle, title);
  }
}

}  // namespace
}  // namespace zorvanel::testing
