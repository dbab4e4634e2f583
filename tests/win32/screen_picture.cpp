/*
 * Captures the whole screen into a GDI bitmap and has GDI+ encode it as a PNG file in the
 * artifacts folder. SaveScreenPicture makes the folder, copies the screen through a memory DC and
 * hands the bitmap to SaveBitmap, which starts and stops GDI+ around one save.
 */
#include "win32/screen_picture.h"

#include <windows.h>
#include <gdiplus.h>

#include <cstdlib>

#include "platform/windows/wide_text.h"
#include "win32/windows_disk.h"

namespace zorvanel::ui {
namespace {

// The PNG encoder of GDI+.
constexpr CLSID kPngEncoder = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

std::string ArtifactsFolder() {
  const char* chosen = std::getenv("ZORVANEL_ARTIFACTS_DIR");
  // An unset or empty ZORVANEL_ARTIFACTS_DIR falls back to the build's folder.
  const std::string folder = chosen != nullptr && *chosen != '\0' ? chosen : ZORVANEL_ARTIFACTS;
  return WindowsPathOf(folder);
}

bool SaveBitmap(HBITMAP picture, const std::wstring& path) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool saved = false;
  {
    // The Bitmap lives in this inner scope so that it is destroyed before GdiplusShutdown ends
    // GDI+.
    Gdiplus::Bitmap bitmap(picture, nullptr);
    saved = bitmap.Save(path.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
  }
  Gdiplus::GdiplusShutdown(token);
  return saved;
}

}  // namespace

bool SaveScreenPicture(const std::string& name) {
  const std::string folder = ArtifactsFolder();
  CreateDirectoryA(folder.c_str(), nullptr);
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // The bitmap is put back out of the memory DC before GDI+ reads it.
  SelectObject(memory, previous);
  const bool saved = SaveBitmap(picture, WideFromUtf8(folder + "\\" + name));
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return saved;
}

}  // namespace zorvanel::ui
