// Several queued files in the real Qt window: the path box's tooltip lists
// each file and their count, and the box's text, the list the jobs read,
// stays as it is.
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <cstdlib>

#include "window_harness.h"

namespace zorvanel::testing {
namespace {

QString ArtifactsFolder() {
  const char* chosen = std::getenv("ZORVANEL_ARTIFACTS_DIR");
  const QString folder = chosen != nullptr && *chosen != '\0' ? QString::fromLocal8Bit(chosen)
                                                              : QStringLiteral(ZORVANEL_ARTIFACTS);
  QDir().mkpath(folder);
  return folder;
}

class QueuedFilesWindowTest : public WindowTest {};

TEST_F(QueuedFilesWindowTest, ThreeFilesAreListedInTheTooltipAndTheBoxKeepsItsText) {
  const std::vector<std::string> paths = {folder_.File("报告 1.txt"), folder_.File("b.bin"), folder_.File("c.pdf")};
  StartWindow(paths);
  const QString boxText = PathBox().text();
  EXPECT_EQ(PathBox().toolTip(), QStringLiteral("3 个文件：\n%1\n%2\n%3")
                                     .arg(Utf8(paths[0]), Utf8(paths[1]), Utf8(paths[2])));

  QToolTip::showText(PathBox().mapToGlobal(QPoint(20, PathBox().height())), PathBox().toolTip(), &PathBox());
  ASSERT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
  QTest::qWait(200);  // drawn on the screen
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    screen->grabWindow(0).save(ArtifactsFolder() + QStringLiteral("/queued-files-screen.png"));
  }
  EXPECT_EQ(PathBox().text(), boxText) << "the box's text is never rewritten for display";

  PathBox().setText(Utf8(paths[0]));
  EXPECT_EQ(PathBox().toolTip(), QString()) << "one file needs no list";
}

}  // namespace
}  // namespace zorvanel::testing
