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
#include <vector>

#include "app/progress_slots.h"
#include "launcher_entry.h"
#include "qt_text.h"
#include "texts/texts.h"

namespace zorvanel::qt {
namespace {

constexpr int kLookEveryMilliseconds = 100;
constexpr int kWidth = 380;
constexpr int kGap = 8;

}  // namespace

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
  timer_->start(kLookEveryMilliseconds);
}

ProgressWindow::~ProgressWindow() {
  LauncherEntry::Instance().Gone(this);
  if (slot_ >= 0) FreeProgressSlot(slot_);
}

// What the job reports decides what shows: nothing while it is idle or has
// worked for less than half a second; the window gone once it has ended.
void ProgressWindow::Look() {
  // A failed job's box says why; its progress has nothing more to show.
  if (state_->Ended() || state_->Failed()) {
    timer_->stop();
    hide();
    LauncherEntry::Instance().Gone(this);
    deleteLater();
    return;
  }
  const auto latest = state_->Latest();
  const auto now = ProgressState::Clock::now();
  if (!latest) {
    if (isVisible()) hide();
    LauncherEntry::Instance().Gone(this);
    return;
  }
  view_.Update(latest->first, now);
  if (now - latest->second < std::chrono::milliseconds(kShowAfterMilliseconds) && !isVisible()) return;
  Show(latest->first);
}

void ProgressWindow::Show(const JobStatus&) {
  const QString title = FromUtf8(view_.Title(Charset::Utf8, language_));
  stageLabel_->setText(title);
  const QString file = FromUtf8(view_.FileLine(Charset::Utf8, language_));
  fileLabel_->setText(fileLabel_->fontMetrics().elidedText(file, Qt::ElideMiddle, kWidth - 24));
  fileLabel_->setToolTip(file);
  bar_->setValue(view_.Percent());
  LauncherEntry::Instance().Showing(this, view_.Percent() / 100.0);
  if (!state_->Cancelled()) detailLabel_->setText(FromUtf8(view_.Detail(Charset::Utf8, language_)));
  setWindowTitle(QStringLiteral("%1% %2").arg(view_.Percent()).arg(title));
  if (isVisible()) return;
  PlaceInFreeSlot();
  show();
}

// Below the main window, one slot per window shown; above it when the screen
// ends first.
void ProgressWindow::PlaceInFreeSlot() {
  if (slot_ < 0) slot_ = TakeFreeProgressSlot();
  adjustSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect anchor = anchor_ != nullptr ? anchor_->frameGeometry() : QRect(area.center(), QSize(1, 1));
  // Before its first showing the frame is not known yet: room for a title bar.
  const int frameHeight = std::max(frameGeometry().height(), height() + 30);
  const int step = frameHeight + kGap;
  const int left = std::clamp(anchor.center().x() - kWidth / 2, area.left(), std::max(area.left(), area.right() - kWidth));
  int top = anchor.bottom() + kGap + slot_ * step;
  if (top + step > area.bottom()) top = anchor.top() - (slot_ + 1) * step;
  move(left, std::max(area.top(), top));
}

QString ProgressWindow::Words(Text text) const { return FromUtf8(TextOf(text, Charset::Utf8, language_)); }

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
  if (state_->Ended()) return QWidget::closeEvent(event);
  Cancel();
  event->ignore();
}

}  // namespace zorvanel::qt
