/*
 * Builds the message and question boxes as owned QMessageBox objects that are not yet shown. Both
 * convert the UTF-8 text, replace CR LF with LF, and set plain text format.
 */
#include "message_box.h"

#include <QPushButton>

#include "qt_text.h"

namespace zorvanel::qt {

namespace {

// Maps the job's icon kinds onto Qt's. The return after the switch covers a value outside the
// listed enumerators.
QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return QMessageBox::NoIcon;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

std::unique_ptr<QMessageBox> NewMessageBox(std::string_view text, MessageIcon icon, std::string_view title) {
  QString shown = FromUtf8(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto box = std::make_unique<QMessageBox>(QtIcon(icon), FromUtf8(title), shown, QMessageBox::Ok);
  // Plain text makes a path holding "<" or "&" show as typed, instead of letting Qt's automatic
  // rich-text detection read it as markup.
  box->setTextFormat(Qt::PlainText);
  return box;
}

std::unique_ptr<QMessageBox> NewQuestionBox(std::string_view text, std::string_view title, std::string_view goOn,
                                            std::string_view stop) {
  QString shown = FromUtf8(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // NoButton here, so the two role buttons added below are the box's only buttons.
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, FromUtf8(title), shown, QMessageBox::NoButton);
  box->setObjectName(QStringLiteral("questionBox"));
  box->setTextFormat(Qt::PlainText);
  QPushButton* goOnButton = box->addButton(FromUtf8(goOn), QMessageBox::AcceptRole);
  goOnButton->setObjectName(QStringLiteral("goOnButton"));
  QPushButton* stopButton = box->addButton(FromUtf8(stop), QMessageBox::RejectRole);
  stopButton->setObjectName(QStringLiteral("stopButton"));
  box->setDefaultButton(stopButton);
  box->setEscapeButton(stopButton);
  return box;
}

}  // namespace zorvanel::qt
