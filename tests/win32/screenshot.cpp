/*
 * Writes the screen as a PNG file by building every part of the format by hand. SaveScreenshot
 * copies the screen into a top-down 32-bit DIB section and turns it into RGB rows. It wraps those
 * rows in IHDR, IDAT and IEND chunks through PutChunk, which takes each chunk's checksum from
 * Crc32. StoredZlib packs the rows as uncompressed deflate blocks.
 */
#include "win32/screenshot.h"

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "win32/windows_disk.h"

namespace zorvanel::ui {
namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t index = 0; index < size; ++index) {
    crc ^= data[index];
    // This is the reflected CRC-32 that PNG uses. The mask 0u - (crc & 1u) is all ones only when
    // the low bit is set, so the polynomial is XORed in only then.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so the type and data are joined in
  // typed first.
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

// zlib data of stored (uncompressed) deflate blocks: large, but a few lines.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  do {
    // A stored block holds at most 65535 bytes because its length field is 16 bits. Empty raw
    // still gets one empty final block from the do-while.
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    // The one's complement of the length follows it, as the stored-block format requires.
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  // The Adler-32 of the uncompressed bytes ends the zlib stream, stored big-endian.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

bool SaveScreenshot(const std::string& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is the screen's top line, which is the
  // order PNG wants.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  // Rows of RGB, each after its filter byte (none).
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
      // The DIB holds each pixel as blue, green, red and an unused byte, while colour type 2 wants
      // red, green and blue. A 1920-wide row becomes 1 + 5760 = 5761 bytes.
      raw.insert(raw.end(), {pixel[2], pixel[1], pixel[0]});
    }
  }
  SelectObject(memory, previous);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, not interlaced
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  return WriteWholeFile(path, png);
}

std::string ArtifactsFolder() {
  const std::string folder = WindowsPathOf(ZORVANEL_ARTIFACTS);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

}  // namespace zorvanel::ui
