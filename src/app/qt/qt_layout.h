// The window layout in Qt's terms: the object name each control is found by
// (the tests and the window probe use them) and places as QRects.
#pragma once

#include <QRect>
#include <QSize>

#include "app/window_layout.h"

namespace zorvanel::qt {

[[nodiscard]] const char* ObjectNameOf(ControlKind kind);

[[nodiscard]] inline QRect ToQRect(const PixelRect& place) { return {place.x, place.y, place.width, place.height}; }
[[nodiscard]] inline QSize ToQSize(const PixelSize& size) { return {size.width, size.height}; }

}  // namespace zorvanel::qt
