/*
 * A top-level window for one job that polls a shared ProgressState on a timer and draws what the
 * policy's LookAt decides. On each tick, Look asks for a step and hands it to Show, Hide,
 * ShowFailure or End. Show fills the labels, bar, title and launcher entry, and places the window
 * in a slot whenever it goes from hidden to shown. Cancel only asks the state to stop; the window
 * stays until End, which stops the timer and deletes the window later, and the destructor frees
 * the slot.
 */
#include "progress_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/progress_placement.h"
#include "app/progress_slots.h"
#include "launcher_entry.h"
#include "qt_text.h"
#include "texts/texts.h"

namespace zorvanel::qt {
namespace {

// Fixed window width in pixels. The file line is elided to this width less 24.
constexpr int kWidth = 380;

ScreenRect ScreenRectOf(const QRect& rect) {
  // Turns left, top, width and height into four edges: left, top, left + width and top + height.
  // For example, QRect(10, 20, 100, 50) gives 10, 20, 110, 70.
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

// No parent, so the main window does not own or delete it; End deletes it through deleteLater.
ProgressWindow::ProgressWindow(std::shared_ptr<ProgressState> state, Language language, QWidget* anchor)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint),
      state_(std::move(state)),
      language_(language),
      anchor_(anchor) {
  setObjectName(QStringLiteral("progressWindow"));
  auto* layout = new QVBoxLayout(this);
  stageLabel_ = new QLabel(this);
  stageLabel_->setObjectName(QStringLiteral("progressStage"));
  fileLabel_ = new QLabel(this);
  fileLabel_->setObjectName(QStringLiteral("progressFile"));
  fileLabel_->setTextFormat(Qt::PlainText);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("progressBar"));
  bar_->setRange(0, 100);
  detailLabel_ = new QLabel(this);
  detailLabel_->setObjectName(QStringLiteral("progressDetail"));
  cancelButton_ = new QPushButton(Words(Text::CancelCaption), this);
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  cancelButton_->setAutoDefault(false);
  for (QWidget* widget : {static_cast<QWidget*>(stageLabel_), static_cast<QWidget*>(fileLabel_),
                          static_cast<QWidget*>(bar_), static_cast<QWidget*>(detailLabel_)}) {
    layout->addWidget(widget);
  }
  layout->addWidget(cancelButton_, 0, Qt::AlignRight);
  setFixedWidth(kWidth);
  connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::Cancel);

  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &ProgressWindow::Look);
  // The window is built hidden and shows only when the policy first answers Show.
  timer_->start(static_cast<int>(kLookEvery.count()));
}

ProgressWindow::~ProgressWindow() {
  // Reports the window gone to the launcher entry even if Hide or End already did. A slot taken by
  // PlaceInFreeSlot goes back to the pool here.
  LauncherEntry::Instance().Gone(this);
  if (slot_ >= 0) FreeProgressSlot(slot_);
}

// What shows is the policy's (ProgressPolicy); the window only draws it.
void ProgressWindow::Look() {
  // Passes the policy what the window has done so far: whether it is visible now, whether it was
  // ever shown, and whether the failure is already shown.
  switch (LookAt(*state_, view_, {isVisible(), everShown_, failureShown_})) {
    case ProgressStep::Wait: return;
    case ProgressStep::Hide: return Hide();
    case ProgressStep::Show: return Show();
    case ProgressStep::ShowFailure: return ShowFailure();
    case ProgressStep::Close: return End();
  }
}

void ProgressWindow::Hide() {
  hide();
  LauncherEntry::Instance().Gone(this);
}

// The failure stays said, Cancel done with, while the job tells the user why;
// a window never shown stays hidden.
void ProgressWindow::ShowFailure() {
  failureShown_ = true;
  cancelButton_->setEnabled(false);
  detailLabel_->setText(Words(Text::ErrorTitle));
  if (!everShown_ || isVisible()) return;
  PlaceInFreeSlot();
  show();
}

void ProgressWindow::End() {
  // The timer stops first, so no further Look runs on a window waiting for deletion. deleteLater
  // defers deletion because End runs inside the timer's own slot.
  timer_->stop();
  hide();
  LauncherEntry::Instance().Gone(this);
  deleteLater();
}

void ProgressWindow::Show() {
  const QString title = FromUtf8(view_.Title(language_));
  stageLabel_->setText(title);
  const QString file = FromUtf8(view_.FileLine(language_));
  // Middle elision keeps both ends of the line readable; the tooltip holds the full text.
  fileLabel_->setText(fileLabel_->fontMetrics().elidedText(file, Qt::ElideMiddle, kWidth - 24));
  fileLabel_->setToolTip(file);
  bar_->setValue(view_.Percent());
  // The launcher takes a fraction, so 45 percent is passed as 0.45.
  LauncherEntry::Instance().Showing(this, view_.Percent() / 100.0);
  // After Cancel, the detail keeps the cancelling text rather than being overwritten on each tick.
  if (!state_->Cancelled()) detailLabel_->setText(FromUtf8(view_.Detail(language_)));
  setWindowTitle(QStringLiteral("%1% %2").arg(view_.Percent()).arg(title));
  // Places the window only on the step from hidden to shown, so a window the user moved is not
  // pulled back on every tick.
  if (isVisible()) return;
  PlaceInFreeSlot();
  show();
  everShown_ = true;
}

// The slot's place (ProgressPlacement) for the window's frame on the screen's
// free area.
void ProgressWindow::PlaceInFreeSlot() {
  // A slot is taken once and kept for the window's life, so hiding and showing again keeps the
  // same place.
  if (slot_ < 0) slot_ = TakeFreeProgressSlot();
  adjustSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // anchor_ is a QPointer, so it is null once the main window is gone; a 1 by 1 rect at the area's
  // centre then stands in for it.
  const QRect anchor = anchor_ != nullptr ? anchor_->frameGeometry() : QRect(area.center(), QSize(1, 1));
  // Before its first showing the frame is not known yet: room for a title bar.
  const int frameWidth = std::max(frameGeometry().width(), width());
  const int frameHeight = std::max(frameGeometry().height(), height() + 30);
  const ScreenPoint place =
      ProgressWindowPlace(ScreenRectOf(area), ScreenRectOf(anchor), frameWidth, frameHeight, slot_);
  move(place.x, place.y);
}

QString ProgressWindow::Words(Text text) const { return FromUtf8(TextOf(text, language_)); }

// Esc and the close box can still call this after the button is disabled. Each call asks the state
// to cancel again.
void ProgressWindow::Cancel() {
  state_->Cancel();
  cancelButton_->setEnabled(false);
  detailLabel_->setText(Words(Text::CancellingCaption));
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The window stays until its job has ended; closing it asks the job to stop.
void ProgressWindow::closeEvent(QCloseEvent* event) {
  // Only an ended job lets the close go through; otherwise the event is ignored and the window
  // stays.
  if (state_->Ended()) return QWidget::closeEvent(event);
  Cancel();
  event->ignore();
}

}  // namespace zorvanel::qt
