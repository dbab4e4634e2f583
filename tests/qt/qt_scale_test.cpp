// The window on a screen scaled 1x and 2x (run twice, with QT_SCALE_FACTOR
// set by the test's entry): really drawn at that scale, every control at its
// 96-dpi place in logical pixels, a picture of twice the size at 2x, and each
// caption within its control in every language. Pictures beside the program.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>

#include "app/window_layout.h"
#include "qt_layout.h"
#include "texts/texts.h"
#include "window_harness.h"

namespace zorvanel::testing {
namespace {

using qt::ObjectNameOf;
using qt::ToQRect;
using qt::ToQSize;

// The scale this run was started with; 1 when nothing asks for another.
qreal RequestedScale() {
  bool ok = false;
  const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok ? scale : 1.0;
}


class QtScaleTest : public WindowTest {
 protected:
  void ExpectEveryControlAtItsPlace() {
    EXPECT_EQ(window_->size(), ToQSize(kClientSize));
    for (const ControlLayout& control : WindowLayout()) {
      SCOPED_TRACE(ObjectNameOf(control.kind));
      auto& widget = Find<QWidget>(ObjectNameOf(control.kind));
      const QRect inClientArea(widget.mapTo(window_.get(), QPoint(0, 0)), widget.size());
      EXPECT_EQ(inClientArea, ToQRect(control.place));
      EXPECT_EQ(widget.geometry(), ToQRect(PlaceInParent(control)));
    }
  }

  // The ink of each caption, in its control's own font, within the area the
  // control draws it in.
  void ExpectEveryCaptionToFit() {
    for (const ControlLayout& control : WindowLayout()) {
      auto& widget = Find<QWidget>(ObjectNameOf(control.kind));
      const QString caption = CaptionOf(widget);
      if (caption.isEmpty()) continue;
      SCOPED_TRACE(caption.toStdString());
      const QFontMetrics metrics = widget.fontMetrics();
      EXPECT_LE(metrics.boundingRect(caption).width(), CaptionArea(widget).width());
      EXPECT_LE(metrics.height(), widget.height());
    }
  }

  // A picture of the window in device pixels: twice the logical size at 2x.
  void ExpectPictureAtScale(Language language, qreal scale) {
    const QPixmap picture = window_->grab();
    EXPECT_EQ(picture.devicePixelRatio(), scale);
    EXPECT_EQ(picture.size(), ToQSize(kClientSize) * scale);
    const QString name = QStringLiteral("/zorvanel-window-%1-%2x.png")
                             .arg(Utf8(std::string(LanguageCode(language))))
                             .arg(scale);
    EXPECT_TRUE(picture.save(QCoreApplication::applicationDirPath() + name));
  }
};

TEST_F(QtScaleTest, TheWindowKeepsItsLayoutAndCaptionsAtTheScreensScale) {
  const qreal scale = RequestedScale();
  StartWindow();
  ASSERT_EQ(window_->devicePixelRatioF(), scale) << "the screen is not drawn at the scale asked for";
  for (const Language language : kEveryLanguage) {
    SCOPED_TRACE(LanguageCode(language));
    window_->PickLanguage(language);
    for (const bool remembered : {false, true}) {
      if (remembered != (Button("rememberButton").text() == Utf8(std::string(TextOf(
                                                               Text::ForgetCaption, language))))) {
        Button("rememberButton").click();
      }
      SCOPED_TRACE(remembered ? "password remembered" : "no password remembered");
      ExpectEveryControlAtItsPlace();
      ExpectEveryCaptionToFit();
      if (!remembered) ExpectPictureAtScale(language, scale);
    }
  }
}

}  // namespace
}  // namespace zorvanel::testing
