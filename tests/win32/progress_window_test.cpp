// The Windows progress window in the test's own process, driven through the
// state its job shares with it: when it shows and hides, what it says, what
// its Cancel, Esc and close box do, where it stands, and what its taskbar
// button is told (through a recording taskbar).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/progress_state.h"
#include "app/win32/progress_window.h"
#include "app/win32/taskbar_progress.h"
#include "app/win32/window_text.h"
#include "app/window_layout.h"
#include "platform/windows/wide_text.h"
#include "support/progress_policy_cases.h"

namespace zorvanel {
namespace {

using namespace std::chrono_literals;

// Stands in for the taskbar button: each call is written as a string ("value:N", "error" or
// "clear") into a list the test owns, so a test can compare the whole sequence the window sent.
class RecordingTaskbar final : public TaskbarProgress {
 public:
  explicit RecordingTaskbar(std::vector<std::string>& calls) : calls_(calls) {}
  void SetValue(int percent) override { calls_.push_back("value:" + std::to_string(percent)); }
  void SetError() override { calls_.push_back("error"); }
  void Clear() override { calls_.push_back("clear"); }

 private:
  // Held by reference: every RecordingTaskbar a fixture makes appends to the fixture's one
  // taskbarCalls, so the fixture must outlive every window it opened.
  std::vector<std::string>& calls_;
};

// Runs the thread's messages, as the main window's thread does, until the
// condition holds or the limit passes; true when it held.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
  // Each round first runs every queued message, so the window's timers and updates are handled on
  // this thread. Only then is the condition checked, so it is checked at least once even with a
  // zero limit. The loop sleeps 10 ms between rounds.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(10);
  }
}

// The condition never holds, so this just runs messages for the whole time, letting timers fire.
void Pump(std::chrono::milliseconds time) {
  PumpUntil([] { return false; }, time);
}

std::string Utf8Text(HWND window) { return Utf8FromWide(WideWindowText(window)); }

std::string English(Text text) { return std::string(TextOf(text, Language::English)); }

// Only the stage, path and byte counts are set. With fileNumber and fileCount left as they are,
// the file line shows the bare path, and 500 of 1000 is expected to read as 50 percent.
JobStatus Encrypting(std::int64_t done, std::int64_t total) {
  JobStatus status;
  status.stage = JobStage::Encrypting;
  status.file = "C:\\data\\report.bin";
  status.bytesDone = done;
  status.bytesTotal = total;
  return status;
}

// Every window opened here gets a factory that makes a RecordingTaskbar over the same
// taskbarCalls.
class ProgressWindowTest : public ::testing::Test {
 protected:
  // A job with its window, which tells the recording taskbar.
  HWND OpenJob(std::unique_ptr<JobProgress>& job, HWND anchor = nullptr) {
    // The job side and the window share one ProgressState. The job writes to it through
    // SharedJobProgress and the window reads it; the tests then see the window close once the job
    // is reset.
    auto state = std::make_shared<ProgressState>();
    job = std::make_unique<SharedJobProgress>(state);
    return ProgressWindow::Open(state, Language::English, anchor,
                                [this](HWND) { return std::make_unique<RecordingTaskbar>(taskbarCalls); });
  }

  static HWND Part(HWND window, ProgressControlId id) { return GetDlgItem(window, static_cast<int>(id)); }

  std::vector<std::string> taskbarCalls;
};

TEST_F(ProgressWindowTest, ShowsALongJobsProgressItsFailureAndTellsTheTaskbarButton) {
  std::unique_ptr<JobProgress> job;
  HWND window = OpenJob(job);
  ASSERT_NE(window, nullptr);
  job->Working(Encrypting(0, 1000));
  // 250 ms is under the half-second the window waits before showing, so it must still be hidden.
  Pump(250ms);
  EXPECT_FALSE(IsWindowVisible(window)) << "shown before the job has worked half a second";
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; })) << "never shown";
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) << "a taskbar button of its own";
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

  // Nothing reaches the taskbar until this message arrives. On arrival the window reports its
  // current value, here 0, hence the single "value:0".
  SendMessageW(window, TaskbarButtonCreatedMessage(), 0, 0);
  ASSERT_EQ(taskbarCalls, std::vector<std::string>{"value:0"});
  job->Working(Encrypting(500, 1000));
  // The update reaches the taskbar only while messages are pumped, so this polls rather than
  // checking at once.
  ASSERT_TRUE(PumpUntil([&] { return taskbarCalls.back() == "value:50"; }));
  EXPECT_EQ(Utf8Text(window), "50% " + English(Text::EncryptingCaption));
  EXPECT_EQ(Utf8Text(Part(window, ProgressControlId::Stage)), English(Text::EncryptingCaption) + "  50%");
  EXPECT_EQ(Utf8Text(Part(window, ProgressControlId::File)), "C:\\data\\report.bin");
  EXPECT_EQ(SendMessageW(Part(window, ProgressControlId::Bar), PBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(Utf8Text(Part(window, ProgressControlId::Cancel)), English(Text::CancelCaption));

  // Waiting for the user hides it; working again brings it back where it was.
  RECT before{};
  GetWindowRect(window, &before);
  // Idle, as when the job waits for the user, hides the window. Working again must bring it back
  // at the same rectangle, not a newly chosen one.
  job->Idle();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); }));
  JobStatus second = Encrypting(900, 1000);
  second.fileNumber = 2;
  second.fileCount = 3;
  job->Working(second);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }));
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  // Setting fileNumber 2 and fileCount 3 adds the "File 2 of 3: " prefix to the file line.
  EXPECT_EQ(Utf8Text(Part(window, ProgressControlId::File)), "File 2 of 3: C:\\data\\report.bin");
  ASSERT_TRUE(PumpUntil([&] { return taskbarCalls.back() == "value:90"; }));

  // A failure stays shown, in the error state, while the job tells why.
  job->Failed();
  // Failed followed by Idle keeps the window shown, unlike Idle alone. The 300 ms pump below
  // checks that it does not hide late.
  job->Idle();
  ASSERT_TRUE(PumpUntil([&] { return taskbarCalls.back() == "error"; }));
  Pump(300ms);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Utf8Text(Part(window, ProgressControlId::Detail)), English(Text::ErrorTitle));
  EXPECT_FALSE(IsWindowEnabled(Part(window, ProgressControlId::Cancel)));
  // A taskbar made again (Explorer restarted) hears it all again.
  SendMessageW(window, TaskbarButtonCreatedMessage(), 0, 0);
  // The repeated message replays the last value and then the error. That is why "value:90" and
  // "error" each appear twice in the final list.
  EXPECT_EQ(taskbarCalls.back(), "error");

  job.reset();
  // Dropping the job closes the window, and the taskbar's last call is "clear".
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); })) << "the window outlived its job";
  EXPECT_EQ(taskbarCalls.back(), "clear");
  EXPECT_EQ(taskbarCalls, (std::vector<std::string>{"value:0", "value:50", "value:90", "error", "value:90", "error",
                                                    "clear"}));
}

// The progress-policy table both windows pass, run on this window: its
// job's side driven step by step, what it shows read back.
TEST_F(ProgressWindowTest, TheTableBothWindowsPass) {
  // Each row gets a fresh job and window, and its steps run in order.
  for (const auto& row : testing::ProgressPolicyCases()) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<JobProgress> job;
    HWND window = OpenJob(job);
    ASSERT_NE(window, nullptr);
    for (const testing::ProgressPolicyStep& step : row.steps) {
      testing::ApplyProgressPolicyStep(job, step.kind);
      // A step either waits until the window shows or pumps for its fixed time, step.then.
      if (step.untilShown) {
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }));
      } else {
        Pump(step.then);
      }
    }
    // For rows whose window closes by itself, visibility and text are not read back.
    if (row.closed) {
      EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
      continue;
    }
    EXPECT_EQ(IsWindowVisible(window) != FALSE, row.shown);
    EXPECT_EQ(Utf8Text(Part(window, ProgressControlId::Detail)) == English(Text::ErrorTitle), row.saysFailure);
    // The job is dropped so the window closes before the next row opens its own.
    job.reset();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
  }
}

TEST_F(ProgressWindowTest, AShortJobNeverShowsItsWindow) {
  std::unique_ptr<JobProgress> job;
  HWND window = OpenJob(job);
  ASSERT_NE(window, nullptr);
  bool everShown = false;
  job->Working(Encrypting(0, 1000));
  // everShown is sampled after every round of messages, for the 300 ms the job works. That is
  // shorter than the show delay.
  PumpUntil([&] { everShown = everShown || IsWindowVisible(window); return false; }, 300ms);
  // The job reaches 1000 of 1000 and is dropped. The window must close without ever having been
  // visible.
  job->Working(Encrypting(1000, 1000));
  job.reset();
  ASSERT_TRUE(PumpUntil([&] { everShown = everShown || IsWindowVisible(window); return !IsWindow(window); }));
  EXPECT_FALSE(everShown);
}

TEST_F(ProgressWindowTest, CancelEscAndTheCloseBoxAskTheJobToStop) {
  struct Way {
    const char* what;
    std::function<void(HWND)> press;
  };
  // The four presses are sent, not posted, so each is handled before SendMessageW returns. Esc is
  // tried both on the focused Cancel button and on the window itself.
  const Way ways[] = {
      {"Cancel", [](HWND window) { SendMessageW(Part(window, ProgressControlId::Cancel), BM_CLICK, 0, 0); }},
      {"Esc on Cancel",
       [](HWND window) { SendMessageW(Part(window, ProgressControlId::Cancel), WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"Esc", [](HWND window) { SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"close box", [](HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    std::unique_ptr<JobProgress> job;
    HWND window = OpenJob(job);
    ASSERT_NE(window, nullptr);
    job->Working(Encrypting(100, 1000));
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_FALSE(job->CancelRequested());
    way.press(window);
    // Checked without pumping: the request must be set while the sent message is handled.
    EXPECT_TRUE(job->CancelRequested());
    Pump(200ms);
    // After a request the window waits for the job to stop. It shows the cancelling caption and
    // disables Cancel so the request cannot be repeated.
    EXPECT_TRUE(IsWindow(window)) << "the window stays until its job has stopped";
    EXPECT_EQ(Utf8Text(Part(window, ProgressControlId::Detail)), English(Text::CancellingCaption));
    EXPECT_FALSE(IsWindowEnabled(Part(window, ProgressControlId::Cancel)));
    job.reset();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
  }
}

// Moved to a monitor of another DPI, the window takes the size the system
// suggests (which it gave when asked) and lays its controls out at the new
// DPI with a font made for it; moved back, it is as it was.
TEST_F(ProgressWindowTest, ChangedDpiLaysTheWindowOutAgain) {
  std::unique_ptr<JobProgress> job;
  HWND window = OpenJob(job);
  ASSERT_NE(window, nullptr);
  HWND cancel = Part(window, ProgressControlId::Cancel);
  // The Cancel button's screen rectangle mapped into the window's client coordinates, so the
  // expected places do not depend on where the window stands.
  const auto placeOfCancel = [&] {
    RECT area{};
    GetWindowRect(cancel, &area);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
    return area;
  };
  const RECT cancelBefore = placeOfCancel();
  RECT windowBefore{};
  GetWindowRect(window, &windowBefore);
  const struct {
    UINT dpi;
    RECT cancel;  // 250, 98, 80 x 24 at 96 dpi, scaled
  } cases[] = {{192, {500, 196, 660, 244}}, {120, {313, 123, 413, 153}}, {144, {375, 147, 495, 183}}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.dpi);
    SIZE asked{};
    // The window answers the size query itself (TRUE): a 340 by 132 client area scaled to the new
    // DPI, plus that DPI's frame. At 192 the client area is 680 by 264.
    EXPECT_EQ(SendMessageW(window, WM_GETDPISCALEDSIZE, item.dpi, reinterpret_cast<LPARAM>(&asked)), TRUE);
    RECT expected{0, 0, ScaledToDpi(340, static_cast<int>(item.dpi)), ScaledToDpi(132, static_cast<int>(item.dpi))};
    AdjustWindowRectExForDpi(&expected, GetWindowLongW(window, GWL_STYLE), FALSE, GetWindowLongW(window, GWL_EXSTYLE),
                             item.dpi);
    EXPECT_EQ(asked.cx, expected.right - expected.left);
    EXPECT_EQ(asked.cy, expected.bottom - expected.top);
    const auto fontBefore = SendMessageW(cancel, WM_GETFONT, 0, 0);
    const RECT suggested{40, 30, 40 + asked.cx, 30 + asked.cy};
    // The window must take the suggested rectangle exactly, at 40,30 with the size it asked for.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(item.dpi, item.dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT now{};
    GetWindowRect(window, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    const RECT cancelNow = placeOfCancel();
    EXPECT_TRUE(EqualRect(&cancelNow, &item.cancel)) << cancelNow.left << "," << cancelNow.top << " "
                                                     << cancelNow.right << "," << cancelNow.bottom;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(cancel, WM_GETFONT, 0, 0));
    // A new handle shows a font was made for the new DPI rather than the old one reused.
    EXPECT_NE(reinterpret_cast<LRESULT>(font), fontBefore);
    LOGFONTW look{};
    ASSERT_EQ(GetObjectW(font, sizeof(look), &look), static_cast<int>(sizeof(look)));
    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock);
    EXPECT_STREQ(look.lfFaceName, stock.lfFaceName);
    HDC screen = GetDC(nullptr);
    // The face is the stock GUI font's, and its height is the stock height scaled from the
    // screen's DPI to the new one. With a 96-dpi screen, 192 dpi doubles it.
    EXPECT_EQ(look.lfHeight, MulDiv(stock.lfHeight, static_cast<int>(item.dpi), GetDeviceCaps(screen, LOGPIXELSY)));
    ReleaseDC(nullptr, screen);
  }
  HDC screen = GetDC(nullptr);
  const UINT systemDpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  // Going back to the system DPI with the first rectangle must restore the first layout, so the
  // cases above must not build on one another.
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(systemDpi, systemDpi), reinterpret_cast<LPARAM>(&windowBefore));
  const RECT cancelAfter = placeOfCancel();
  EXPECT_TRUE(EqualRect(&cancelAfter, &cancelBefore));
  job.reset();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
}

// IntersectRect treats right and bottom as outside, so windows whose edges only touch do not count
// as overlapping.
bool Overlap(HWND first, HWND second) {
  RECT a{}, b{}, both{};
  GetWindowRect(first, &a);
  GetWindowRect(second, &b);
  return IntersectRect(&both, &a, &b) != FALSE;
}

TEST_F(ProgressWindowTest, JobsSideBySideHaveWindowsClearOfEachOtherAndTheMainWindow) {
  // A stand-in for the main window, where the program puts it: the centre.
  const int width = 282, height = 171;
  // A topmost popup of the main window's size, centred on the screen, is handed to each job as the
  // anchor its window must keep clear of.
  HWND anchor = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"main", WS_POPUP | WS_VISIBLE,
                                (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(anchor, nullptr);
  std::unique_ptr<JobProgress> jobs[2];
  HWND windows[2];
  for (int index = 0; index < 2; ++index) {
    windows[index] = OpenJob(jobs[index], anchor);
    ASSERT_NE(windows[index], nullptr);
    // Both jobs work at once, so both windows must be placed before either closes.
    jobs[index]->Working(Encrypting(10, 1000));
  }
  ASSERT_TRUE(PumpUntil([&] {
    return IsWindowVisible(windows[0]) && IsWindowVisible(windows[1]);
  }));
  EXPECT_FALSE(Overlap(windows[0], anchor));
  EXPECT_FALSE(Overlap(windows[1], anchor));
  EXPECT_FALSE(Overlap(windows[0], windows[1]));
  // A slot set free is taken by the next job's window.
  RECT firstPlace{};
  GetWindowRect(windows[0], &firstPlace);
  jobs[0].reset();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(windows[0]); }));
  windows[0] = OpenJob(jobs[0], anchor);
  jobs[0]->Working(Encrypting(10, 1000));
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(windows[0]) != FALSE; }));
  RECT again{};
  GetWindowRect(windows[0], &again);
  EXPECT_TRUE(EqualRect(&firstPlace, &again));
  // Both jobs are dropped and both windows must be gone before the anchor is destroyed.
  for (auto& job : jobs) job.reset();
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(windows[0]) && !IsWindow(windows[1]); }));
  DestroyWindow(anchor);
}

}  // namespace
}  // namespace zorvanel
