#include <windows.h>

#include <string>

#include "platform/spool.h"

namespace zorvanel {
namespace {

// An open handle on the spool; the system deletes the file when it closes,
// however the process ends.
class SpoolFile final : public File {
 public:
  explicit SpoolFile(HANDLE handle) : handle_(handle) {}
  ~SpoolFile() override { (void)Close(); }
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    std::size_t total = 0;
    while (total < buffer.size()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - total, DWORD{1} << 30));
      DWORD got = 0;
      if (ReadFile(handle_, buffer.data() + total, want, &got, nullptr) == 0) return std::nullopt;
      if (got == 0) break;
      total += got;
    }
    return total;
  }
  bool Write(std::span<const std::uint8_t> bytes) override {
    std::size_t total = 0;
    while (total < bytes.size()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - total, DWORD{1} << 30));
      DWORD put = 0;
      if (WriteFile(handle_, bytes.data() + total, want, &put, nullptr) == 0 || put != want) return false;
      total += put;
    }
    return true;
  }
  bool Seek(std::int64_t offset, Origin origin) override {
    const DWORD method = origin == Origin::Begin ? FILE_BEGIN : origin == Origin::Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(handle_, distance, nullptr, method) != 0;
  }
  std::optional<std::int64_t> Position() const override {
    LARGE_INTEGER zero{};
    LARGE_INTEGER position{};
    if (SetFilePointerEx(handle_, zero, &position, FILE_CURRENT) == 0) return std::nullopt;
    return position.QuadPart;
  }
  std::optional<std::int64_t> Size() override {
    LARGE_INTEGER size{};
    if (GetFileSizeEx(handle_, &size) == 0) return std::nullopt;
    return size.QuadPart;
  }
  bool Close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

std::wstring SpoolFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return L".\\";
  return std::wstring(folder, length);
}

// Why the spool could not be made in folder, after CreateFileW failed with error.
SpoolTrouble TroubleOf(const std::wstring& folder, DWORD error) {
  std::wstring bare = folder;  // without the separator GetTempPathW ends it with, so a file is seen as one
  while (bare.size() > 3 && bare.back() == L'\\') bare.pop_back();
  const DWORD attributes = GetFileAttributesW(bare.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SpoolTrouble::FolderMissing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return SpoolTrouble::NotAFolder;
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return SpoolTrouble::Full;
  return SpoolTrouble::NotWritable;
}

}  // namespace

OpenedSpool OpenSpool() {
  const std::wstring folder = SpoolFolder();
  // A name nobody else has; it is gone again when the handle closes.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = folder + L"zorvanel-spool-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt) + L".tmp";
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return {std::make_unique<SpoolFile>(handle), SpoolTrouble::None};
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS) return {nullptr, TroubleOf(folder, error)};
  }
  return {nullptr, SpoolTrouble::NotWritable};
}

}  // namespace zorvanel
