// The window probe: loaded into the real zorvanel with LD_PRELOAD, it reports
// what only the running program can tell and then closes the window, so a
// test can start the program exactly as a shell or a file manager does and
// still see what came of it.
//
// Once the window is shown, the probe writes to $ZORVANEL_PROBE_REPORT a
// QDataStream of a QMap<QString, QString>:
//   pathBox, passwordBox  the boxes' texts, every UTF-16 unit as it is
//   platform, style       the Qt platform plug-in and widget style in use
//   platformPlugin        the file the platform plug-in was loaded from
// With $ZORVANEL_PROBE_REMEMBER set it first types that password into the
// password box and presses the remember button, as a user would.
#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kPollMilliseconds = 20;
constexpr int kPatienceMilliseconds = 20000;

QWidget* ShownWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->findChild<QLineEdit*>(QStringLiteral("pathBox")) != nullptr) return widget;
  }
  return nullptr;
}

QString BoxText(const QWidget& window, const char* name) {
  const auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(name));
  return box == nullptr ? QString() : box->text();
}

// The mapped file named libq<platform>.so, wherever it was loaded from.
QString PlatformPluginFile() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  const QByteArray wanted = "/libq" + QGuiApplication::platformName().toUtf8() + ".so";
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const qsizetype start = line.indexOf('/');
    if (start >= 0 && line.endsWith(wanted)) return QFile::decodeName(line.mid(start));
  }
  return {};
}

void Remember(QWidget& window, const QString& password) {
  auto* box = window.findChild<QLineEdit*>(QStringLiteral("passwordBox"));
  auto* button = window.findChild<QPushButton*>(QStringLiteral("rememberButton"));
  if (box == nullptr || button == nullptr) return;
  box->setText(password);
  button->click();
}

void Report(const QWidget& window) {
  QFile file(qEnvironmentVariable("ZORVANEL_PROBE_REPORT"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QDataStream out(&file);
  out << QMap<QString, QString>{
      {QStringLiteral("pathBox"), BoxText(window, "pathBox")},
      {QStringLiteral("passwordBox"), BoxText(window, "passwordBox")},
      {QStringLiteral("platform"), QGuiApplication::platformName()},
      {QStringLiteral("style"), QApplication::style()->name()},
      {QStringLiteral("platformPlugin"), PlatformPluginFile()},
  };
}

void StartProbing() {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    QWidget* window = ShownWindow();
    if (window == nullptr) return;
    poll->stop();
    if (qEnvironmentVariableIsSet("ZORVANEL_PROBE_REMEMBER")) {
      Remember(*window, qEnvironmentVariable("ZORVANEL_PROBE_REMEMBER"));
    }
    Report(*window);
    window->close();
  });
  poll->start(kPollMilliseconds);
  // A window that never shows ends the program with a code of its own.
  QTimer::singleShot(kPatienceMilliseconds, QCoreApplication::instance(), [] { QCoreApplication::exit(99); });
}

// Runs when the program makes its QApplication; the probing itself starts
// once the event loop runs.
void OnApplicationCreated() {
  QMetaObject::invokeMethod(QCoreApplication::instance(), &StartProbing, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(OnApplicationCreated)
