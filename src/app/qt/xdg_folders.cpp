/*
 * Cleans the XDG base-directory variables of relative paths: each single-folder variable is unset
 * when relative, and each colon-separated list is rebuilt from its absolute entries, keeping their
 * order, or unset when none remain.
 */
#include "xdg_folders.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace zorvanel::qt {

namespace {

constexpr const char* kSingleFolders[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                                          "XDG_RUNTIME_DIR"};
constexpr const char* kFolderLists[] = {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"};

bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

void IgnoreRelativeFolder(const char* name) {
  const char* value = std::getenv(name);
  if (value != nullptr && *value != '\0' && !IsAbsolute(value)) ::unsetenv(name);
}

// The absolute entries of a colon-separated list, in their order.
std::string AbsoluteEntries(std::string_view list) {
  std::string kept;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    // The colon goes only between kept entries, so "a:/x::/y" yields "/x:/y"; empty and relative
    // entries are dropped.
    if (IsAbsolute(entry)) kept.append(kept.empty() ? "" : ":").append(entry);
    // With no colon left the entry just read was the last, so the loop ends.
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return kept;
}

void IgnoreRelativeEntries(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return;
  const std::string kept = AbsoluteEntries(value);
  // An unchanged list is not written back, leaving the environment untouched.
  if (kept == value) return;
  if (kept.empty()) {
    ::unsetenv(name);
  } else {
    ::setenv(name, kept.c_str(), 1);
  }
}

}  // namespace

void IgnoreRelativeXdgFolders() {
  for (const char* name : kSingleFolders) IgnoreRelativeFolder(name);
  for (const char* name : kFolderLists) IgnoreRelativeEntries(name);
}

}  // namespace zorvanel::qt
