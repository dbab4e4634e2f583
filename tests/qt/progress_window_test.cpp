// The progress window of the real Qt window: shown for a long job and never
// for a short one, Cancel leaving the folder as it was, two jobs side by side
// with two windows that do not cover each other. Jobs are made long by files
// whose reads are held up (SlowFiles), whatever the machine's speed.
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "engine/file_encryption.h"
#include "launcher_entry.h"
#include "progress_window.h"
#include "app/progress_state.h"
#include "support/progress_policy_cases.h"
#include "support/slow_files.h"
#include "texts/texts.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

const QString kPassword = QStringLiteral("secret");
// 40 chunks read at 40 ms each: over a second and a half of work.
constexpr std::size_t kLongSize = std::size_t{40} << 20;

// The progress windows as Shown finds them now; tests compare their count or take the last one.
std::vector<qt::ProgressWindow*> ProgressWindows() { return Shown<qt::ProgressWindow>(); }

template <typename Widget>
Widget& Part(qt::ProgressWindow& window, const char* name) {
  // Callers rely on each name existing in the window with this widget type, since findChild's
  // result is used as a reference.
  return *window.findChild<Widget*>(QString::fromLatin1(name));
}

// Counts every progress window that ever became visible.
class ShowCounter final : public QObject {
 public:
  // The filter sits on the whole application, so windows created after the counter are counted
  // too; the destructor takes it off again.
  ShowCounter() { qApp->installEventFilter(this); }
  ~ShowCounter() override { qApp->removeEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Each Show event counts, so a window shown twice counts twice; ShortJobNeverShowsIt only
    // needs zero versus more.
    if (event->type() == QEvent::Show && qobject_cast<qt::ProgressWindow*>(object) != nullptr) ++shown;
    // Returning false passes every event on to its target.
    return false;
  }
};

// Where screenshots go: ZORVANEL_ARTIFACTS_DIR, else the build's artifacts folder.
QString ArtifactsFolder() {
  const char* chosen = std::getenv("ZORVANEL_ARTIFACTS_DIR");
  // An unset or empty variable falls back to the build-time folder.
  const QString folder = chosen != nullptr && *chosen != '\0' ? QString::fromLocal8Bit(chosen)
                                                              : QStringLiteral(ZORVANEL_ARTIFACTS);
  // Creates the folder and any missing parents, so the saves below have somewhere to go.
  QDir().mkpath(folder);
  return folder;
}

class ProgressWindowTest : public WindowTest {
 protected:
  // UseFilesForJobs needs window_, which exists only after StartWindow; from here on, every job
  // reads through the slow files.
  void SetUp() override {
    WindowTest::SetUp();
    StartWindow();
    window_->UseFilesForJobs(slowFiles_);
  }

  std::string MakeFile(const char* name, std::size_t size, std::uint32_t seed) {
    const std::string path = folder_.File(name);
    WriteBytes(path, PatternBytes(size, seed));
    return path;
  }

  void StartEncrypt(const std::string& source, const std::string& target) {
    PathBox().setText(Utf8(source));
    PasswordBox().setText(kPassword);
    ConfirmationBox().setText(kPassword);
    Button("encryptButton").click();
    ASSERT_TRUE(AnswerSaveDialog(Utf8(target)));
  }

  qt::ProgressWindow* WaitForProgressWindow(std::size_t count = 1) {
    // Waits until at least count windows exist and returns the last one; returns null when they
    // never appear, so callers can ASSERT_NE.
    if (!WaitUntil([count] { return ProgressWindows().size() >= count; })) return nullptr;
    return ProgressWindows().back();
  }

  void SaveScreenshots(QWidget& progress, const QString& name) {
    const QString folder = ArtifactsFolder();
    // The window's own image is checked; the whole-screen image is only saved when a primary
    // screen exists, and its save is not checked.
    EXPECT_TRUE(progress.grab().save(folder + QStringLiteral("/%1-window.png").arg(name)));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      screen->grabWindow(0).save(folder + QStringLiteral("/%1-screen.png").arg(name));
    }
  }

  // ShortJobNeverShowsIt swaps in SystemFiles to undo this delay for its one job.
  SlowFiles slowFiles_{std::chrono::milliseconds(40)};
};

TEST_F(ProgressWindowTest, LongEncryptShowsItsWindowAndCancelLeavesTheFolderAsBefore) {
  const std::string source = MakeFile("big.bin", kLongSize, 1);
  // Taken before the job starts, so the comparison after Cancel shows that neither the target nor
  // anything else was left behind.
  const std::vector<std::string> before = NamesIn(folder_.path());
  StartEncrypt(source, folder_.File("big.enc"));

  qt::ProgressWindow* progress = WaitForProgressWindow();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->parentWidget(), nullptr) << "a window of its own, with its own taskbar button";
  EXPECT_EQ(Part<QLabel>(*progress, "progressStage").text(), QStringLiteral("正在加密"));
  EXPECT_EQ(Part<QLabel>(*progress, "progressFile").toolTip(), Utf8(source));
  // Waiting for the speed text means the bar has moved past zero before it is read.
  ASSERT_TRUE(WaitUntil([&] { return Part<QLabel>(*progress, "progressDetail").text().contains(QStringLiteral("MB/秒")); }));
  const int percent = Part<QProgressBar>(*progress, "progressBar").value();
  EXPECT_GT(percent, 0);
  EXPECT_LT(percent, 100);
  EXPECT_FALSE(progress->frameGeometry().intersects(window_->frameGeometry())) << "it leaves the main window clear";
  EXPECT_TRUE(QTest::qWaitForWindowExposed(progress));
  // The window is painted before its screenshot is taken.
  SaveScreenshots(*progress, QStringLiteral("progress-encrypt"));

  Part<QPushButton>(*progress, "cancelButton").click();
  const std::optional<ShownMessage> box = AnswerJobMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, QStringLiteral("已取消"));
  EXPECT_EQ(box->text, QStringLiteral("已取消：没有生成“%1”，源文件“%2”没有改动。")
                           .arg(Utf8(folder_.File("big.enc")), Utf8(source)));
  EXPECT_TRUE(WaitUntil([] { return ProgressWindows().empty(); }));
  WaitForJobsToEnd();
  EXPECT_EQ(NamesIn(folder_.path()), before);
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zorvanel"));
}

TEST_F(ProgressWindowTest, EscInTheWindowCancelsMidVerify) {
  const std::string plain = MakeFile("big.bin", kLongSize, 2);
  const std::string encrypted = folder_.File("big.enc");
  // Encrypted through the engine, not the window, so the only window that shows belongs to the
  // decrypt job.
  ASSERT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, "secret", nullptr), EncryptOutcome::Written);
  const std::vector<std::string> before = NamesIn(folder_.path());
  PathBox().setText(Utf8(encrypted));
  PasswordBox().setText(kPassword);
  Button("decryptButton").click();

  qt::ProgressWindow* progress = WaitForProgressWindow();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(Part<QLabel>(*progress, "progressStage").text(), QStringLiteral("正在校验数据"));
  progress->activateWindow();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key straight to the progress window, whichever window has the focus.
  QApplication::sendEvent(progress, &esc);
  const std::optional<ShownMessage> box = AnswerJobMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, QStringLiteral("已取消"));
  // The stage read above shows the job was still verifying, so Cancel must stop it before any save
  // dialog.
  EXPECT_TRUE(Shown<QFileDialog>().empty()) << "no save dialog after Cancel";
  WaitForJobsToEnd();
  EXPECT_EQ(NamesIn(folder_.path()), before);
}

// As on Windows: the failed job's window stays, saying 错误, while its box
// says why, and goes with the box.
TEST_F(ProgressWindowTest, AFailedJobsWindowShowsTheFailureUntilItsBoxIsClosed) {
  const std::string plain = MakeFile("big.bin", kLongSize, 7);
  const std::string encrypted = folder_.File("big.enc");
  ASSERT_EQ(EncryptFileTo(SystemFiles(), plain, encrypted, "secret", nullptr), EncryptOutcome::Written);
  std::vector<std::uint8_t> bytes = ReadBytes(encrypted);
  // Integer division comes first, so for a 1000-byte file byte 750 has one bit flipped, and the
  // index always stays below the size.
  bytes[bytes.size() / 4 * 3] ^= 0x40;  // late in the content: the digest fails after the window shows
  WriteBytes(encrypted, bytes);
  // The windows of the tests before are gone first: the one found is this job's.
  ASSERT_TRUE(WaitUntil([] { return ProgressWindows().empty(); }));
  PathBox().setText(Utf8(encrypted));
  PasswordBox().setText(kPassword);
  Button("decryptButton").click();

  qt::ProgressWindow* progress = WaitForProgressWindow();
  ASSERT_NE(progress, nullptr);
  // QPointer becomes null once the window is deleted, which lets the wait below see the window go
  // without touching a dead pointer.
  const QPointer<qt::ProgressWindow> watched(progress);
  // The failure box is up before the window is checked, so both are seen at once.
  ASSERT_TRUE(WaitUntil([] { return !Shown<QMessageBox>().empty(); }));
  EXPECT_TRUE(WaitUntil([&] { return Part<QLabel>(*progress, "progressDetail").text() == QStringLiteral("错误"); }));
  EXPECT_TRUE(progress->isVisible()) << "the failure is not shown";
  // Once the job has failed there is nothing left to cancel.
  EXPECT_FALSE(Part<QPushButton>(*progress, "cancelButton").isEnabled());
  const std::optional<ShownMessage> box = AnswerJobMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, QStringLiteral("错误"));
  EXPECT_TRUE(WaitUntil([&] { return watched == nullptr; })) << "the window outlived its job";
  WaitForJobsToEnd();
  EXPECT_TRUE(Shown<QFileDialog>().empty()) << "no save dialog after a failed verify";
}

TEST_F(ProgressWindowTest, ShortJobNeverShowsIt) {
  // Undoes the 40 ms delay from SetUp, so the 100000-byte job ends quickly.
  window_->UseFilesForJobs(SystemFiles());
  // Created before the job starts, so even a window shown and closed at once is counted.
  const ShowCounter counter;
  const std::string source = MakeFile("small.bin", 100000, 3);
  StartEncrypt(source, folder_.File("small.enc"));
  const std::optional<ShownMessage> box = AnswerJobMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, QStringLiteral("成功"));
  WaitForJobsToEnd();
  EXPECT_EQ(counter.shown, 0);
}

TEST_F(ProgressWindowTest, TwoJobsShowTwoWindowsAndCancellingOneLetsTheOtherFinish) {
  const std::string first = MakeFile("first.bin", kLongSize, 4);
  const std::string second = MakeFile("second.bin", kLongSize, 5);
  StartEncrypt(first, folder_.File("first.enc"));
  // The first window is awaited before the second job starts, so the second wait can count exactly
  // two.
  ASSERT_NE(WaitForProgressWindow(1), nullptr);
  StartEncrypt(second, folder_.File("second.enc"));
  ASSERT_NE(WaitForProgressWindow(2), nullptr);

  const std::vector<qt::ProgressWindow*> windows = ProgressWindows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_FALSE(windows[0]->frameGeometry().intersects(windows[1]->frameGeometry()));
  for (qt::ProgressWindow* progress : windows) {
    EXPECT_FALSE(progress->frameGeometry().intersects(window_->frameGeometry()));
  }
  for (qt::ProgressWindow* progress : windows) EXPECT_TRUE(QTest::qWaitForWindowExposed(progress));
  SaveScreenshots(*windows[0], QStringLiteral("progress-two-jobs"));
  // The list's order is not tied to the order the jobs started, so the first job's window is
  // picked by its file tooltip.
  qt::ProgressWindow* firstWindow =
      Part<QLabel>(*windows[0], "progressFile").toolTip() == Utf8(first) ? windows[0] : windows[1];
  Part<QPushButton>(*firstWindow, "cancelButton").click();

  // The cancelled job's box comes first, since the other job still has most of its 40 slow reads
  // ahead.
  const std::optional<ShownMessage> cancelled = AnswerJobMessage();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->title, QStringLiteral("已取消"));
  const std::optional<ShownMessage> finished = AnswerJobMessage();
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->title, QStringLiteral("成功"));
  WaitForJobsToEnd();
  EXPECT_FALSE(std::filesystem::exists(folder_.File("first.enc")));
  const std::string check = folder_.File("second.check");
  // Decrypting the second output through the engine and matching the source shows that cancelling
  // the first job left the second whole.
  ASSERT_EQ(DecryptFileTo(SystemFiles(), folder_.File("second.enc"), check, "secret", nullptr),
            DecryptOutcome::Written);
  EXPECT_EQ(ReadBytes(check), ReadBytes(second));
}

// One file at a time, so that the files Cancel finds done are always the
// same; a stop with files side by side is tested in batch_run_test.
TEST_F(ProgressWindowTest, CancelInTheThirdOfFiveFilesKeepsTheFirstTwo) {
  ::setenv("ZORVANEL_WORKERS", "1", 1);
  std::vector<std::string> sources;
  QString boxText;
  for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin", "e.bin"}) {
    // Seeds 0 to 4 come from the count so far; at 10 MiB each, a file takes ten 40 ms reads, about
    // 400 ms.
    sources.push_back(MakeFile(name, std::size_t{10} << 20, static_cast<std::uint32_t>(sources.size())));
    // Each path is followed by \r\n, the form in which the box holds several paths.
    boxText += Utf8(sources.back()) + QStringLiteral("\r\n");
  }
  const std::string out = folder_.File("out");
  std::filesystem::create_directory(out);
  PathBox().setText(boxText);
  PasswordBox().setText(kPassword);
  ConfirmationBox().setText(kPassword);
  Button("encryptButton").click();
  ASSERT_TRUE(AnswerFolderDialog(Utf8(out)));

  qt::ProgressWindow* progress = WaitForProgressWindow();
  ASSERT_NE(progress, nullptr);
  const QString third = QStringLiteral("第 3 个，共 5 个：%1").arg(Utf8(sources[2]));
  // The tooltip naming the third of five means a.bin and b.bin are already done when Cancel is
  // pressed.
  ASSERT_TRUE(WaitUntil([&] { return Part<QLabel>(*progress, "progressFile").toolTip() == third; }));
  EXPECT_TRUE(QTest::qWaitForWindowExposed(progress));
  SaveScreenshots(*progress, QStringLiteral("progress-third-of-five"));
  Part<QPushButton>(*progress, "cancelButton").click();

  const std::optional<ShownMessage> box = AnswerJobMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, QStringLiteral("已取消"));
  // startsWith is used because the text goes on after the counts.
  EXPECT_TRUE(box->text.startsWith(QStringLiteral("已取消：完成 2 个，失败 0 个，未完成 3 个"))) << box->text.toStdString();
  WaitForJobsToEnd();
  // Only the two finished files have outputs, each named with the 已加密_ prefix.
  EXPECT_EQ(NamesIn(out), (std::vector<std::string>{"已加密_a.bin", "已加密_b.bin"}));
  // The path box keeps its list after Cancel.
  EXPECT_EQ(PathBox().text(), boxText);
  ::unsetenv("ZORVANEL_WORKERS");
}

// The progress-policy table both windows pass, run on this window alone:
// its job's side driven step by step, what it shows read back.
TEST(ProgressWindowPolicyTest, TheTableBothWindowsPass) {
  for (const auto& row : ProgressPolicyCases()) {
    SCOPED_TRACE(row.name);
    auto state = std::make_shared<ProgressState>();
    // The window reads only the shared state, and the steps drive it through this job object.
    std::unique_ptr<JobProgress> job = std::make_unique<SharedJobProgress>(state);
    // The window has no parent and deletes itself, so the QPointer is how the test sees it close.
    const QPointer<qt::ProgressWindow> window(new qt::ProgressWindow(state, Language::Chinese, nullptr));
    for (const ProgressPolicyStep& step : row.steps) {
      ApplyProgressPolicyStep(job, step.kind);
      // An untilShown step waits for the window to appear; any other step waits its fixed
      // step.then.
      if (step.untilShown) {
        ASSERT_TRUE(WaitUntil([&] { return window != nullptr && window->isVisible(); }));
      } else {
        QTest::qWait(static_cast<int>(step.then.count()));
      }
    }
    if (row.closed) {
      EXPECT_TRUE(WaitUntil([&] { return window == nullptr; }));
      continue;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->isVisible(), row.shown);
    EXPECT_EQ(Part<QLabel>(*window, "progressDetail").text() == QStringLiteral("错误"), row.saysFailure);
    // Dropping the job object ends the job, and the window must then close.
    job.reset();
    EXPECT_TRUE(WaitUntil([&] { return window == nullptr; }));
  }
}

// What the launcher icon is told, in order.
class RecordedLauncher final : public qt::LauncherSignal {
 public:
  // Replaces the single instance's signal for the recorder's lifetime; the destructor sets it back
  // to nullptr.
  RecordedLauncher() { qt::LauncherEntry::Instance().UseSignal(this); }
  ~RecordedLauncher() override { qt::LauncherEntry::Instance().UseSignal(nullptr); }
  void Send(double progress, bool visible) override { calls.emplace_back(progress, visible); }
  std::vector<std::pair<double, bool>> calls;
};

TEST_F(ProgressWindowTest, LauncherIconShowsTheProgressWhileTheWindowDoes) {
  const RecordedLauncher launcher;
  const std::string source = MakeFile("big.bin", kLongSize, 6);
  StartEncrypt(source, folder_.File("big.enc"));
  ASSERT_NE(WaitForProgressWindow(), nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    // Waits for any call that is visible and strictly between 0 and 1.
    return std::any_of(launcher.calls.begin(), launcher.calls.end(),
                       [](const auto& call) { return call.second && call.first > 0 && call.first < 1; });
  }));
  const std::optional<ShownMessage> box = AnswerJobMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->title, QStringLiteral("成功"));
  WaitForJobsToEnd();
  ASSERT_TRUE(WaitUntil([] { return ProgressWindows().empty(); }));
  ASSERT_FALSE(launcher.calls.empty());
  EXPECT_EQ(launcher.calls.back(), std::make_pair(0.0, false)) << "the bar leaves the icon with the job";
  // The loop stops before the last call, the 0.0 reset, so for calls 0.2, 0.5, 0.5, 0.0 only the
  // first three must rise.
  for (std::size_t index = 1; index + 1 < launcher.calls.size(); ++index) {
    EXPECT_GE(launcher.calls[index].first, launcher.calls[index - 1].first);
  }
}

}  // namespace
}  // namespace zorvanel::testing
