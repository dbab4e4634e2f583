/*
 * Turns the program's UTF-8 paths into absolute wide paths in the "\\?\" or "\\?\UNC\" form, and
 * takes such paths apart without touching the disk. SystemPath refuses lossy text, has FullPathOf
 * resolve the path against the current folder, and then adds the prefix. NtPathOf, RootLength,
 * ParentOf and NameOf work only on the text of SystemPath's result, and treat the backslash as the
 * only separator.
 */
#include "platform/windows/system_path.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace zorvanel {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";

std::optional<std::wstring> FullPathOf(const std::wstring& wide) {
  // With no buffer, the call returns the size it needs, counting the terminating null.
  const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::nullopt;
  std::wstring full(needed, L'\0');
  const DWORD written = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  // On success the count leaves out the null, so a result not below needed means the buffer was
  // too small for this call.
  if (written == 0 || written >= needed) return std::nullopt;
  // Drops the terminator and any unused room.
  full.resize(written);
  return full;
}

// The end of the component that starts at `from`, or the end of the text.
std::size_t ComponentEnd(std::wstring_view path, std::size_t from) {
  const std::size_t end = path.find(L'\\', from);
  return end == std::wstring_view::npos ? path.size() : end;
}

}  // namespace

std::optional<std::wstring> SystemPath(std::string_view path) {
  if (path.empty() || !IsWideConvertible(path)) return std::nullopt;
  const std::wstring wide = WideFromUtf8(path);
  // Already in the system's own form: handed on untouched, as the system does.
  if (wide.starts_with(kLongPrefix)) return wide;
  std::optional<std::wstring> full = FullPathOf(wide);
  // A device path keeps the form the system gave it; this test must come before the "\\" one,
  // because "\\.\" also starts with two backslashes.
  if (!full || full->starts_with(kDevicePrefix)) return full;
  // "\\srv\sh\f" becomes "\\?\UNC\srv\sh\f".
  if (full->starts_with(kUncPrefix)) return std::wstring(kLongUncPrefix) + full->substr(kUncPrefix.size());
  return std::wstring(kLongPrefix) + *full;
}

std::wstring NtPathOf(const std::wstring& systemPath) {
  if (systemPath.starts_with(kLongPrefix) || systemPath.starts_with(kDevicePrefix)) {
    return L"\\??\\" + systemPath.substr(kLongPrefix.size());
  }
  return L"\\??\\" + systemPath;
}

std::size_t RootLength(std::wstring_view systemPath) {
  // The UNC form is tested first because it also starts with "\\?\". For "\\?\UNC\srv\sh\f" the
  // share ends at 14, so the result is 15.
  if (systemPath.starts_with(kLongUncPrefix)) {
    const std::size_t serverEnd = ComponentEnd(systemPath, kLongUncPrefix.size());
    // A path that ends inside the server or share name is all root.
    if (serverEnd == systemPath.size()) return systemPath.size();
    const std::size_t shareEnd = ComponentEnd(systemPath, serverEnd + 1);
    return shareEnd == systemPath.size() ? systemPath.size() : shareEnd + 1;
  }
  if (systemPath.starts_with(kLongPrefix)) {
    // For "\\?\C:\a" the drive ends at 6, so the result is 7, the length of "\\?\C:\".
    const std::size_t driveEnd = ComponentEnd(systemPath, kLongPrefix.size());
    return driveEnd == systemPath.size() ? systemPath.size() : driveEnd + 1;
  }
  return 0;
}

std::wstring ParentOf(const std::wstring& systemPath) {
  const std::size_t separator = systemPath.rfind(L'\\');
  // A separator inside the root gives empty, so no root is ever returned. "\\?\C:\a" gives empty
  // (6+1 <= 7), while "\\?\C:\a\b" gives "\\?\C:\a".
  if (separator == std::wstring::npos || separator + 1 <= RootLength(systemPath)) return {};
  return systemPath.substr(0, separator);
}

std::wstring_view NameOf(std::wstring_view systemPath) {
  const std::size_t separator = systemPath.rfind(L'\\');
  // With no separator the whole text is returned; a trailing separator gives an empty name.
  return separator == std::wstring_view::npos ? systemPath : systemPath.substr(separator + 1);
}

}  // namespace zorvanel
