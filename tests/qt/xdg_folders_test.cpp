// Start-up's treatment of the XDG variables, on the process's own
// environment: relative values are gone, absolute and empty ones untouched.
#include "xdg_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zorvanel::testing {
namespace {

// Reads the variable as the process sees it now; nullopt means not set, which keeps it apart from
// a variable set to the empty string, a difference the cases below check both ways.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

// Sets the variable for the test and puts the old value back afterwards.
class ScopedVariable {
 public:
  // The old value is read before Set overwrites it, so the destructor can put back exactly what
  // was there; nullopt unsets the variable for the test.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name), old_(Variable(name)) {
    Set(value);
  }
  ~ScopedVariable() { Set(old_); }
  // Copying is deleted because each copy's destructor would restore old_ again.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // setenv's last argument 1 overwrites an existing value; nullopt goes to unsetenv, so restoring
  // a variable that was unset removes it again instead of leaving it empty.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; here it is always a string
  // literal from the cases table.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(XdgFoldersTest, RelativeFoldersAreIgnoredAndAbsoluteOnesKept) {
  // value is what the variable holds before the call, after what it must hold once the call is
  // done; nullopt in either means not set. For example "share::/usr/share:" keeps only
  // "/usr/share", losing the relative entry and both empty ones.
  const struct {
    const char* variable;
    std::optional<std::string> value;
    std::optional<std::string> after;
  } cases[] = {
      {"XDG_CONFIG_HOME", "settings", std::nullopt},
      {"XDG_CONFIG_HOME", "./.config", std::nullopt},
      {"XDG_CONFIG_HOME", "~/.config", std::nullopt},  // no shell expands it here
      {"XDG_CONFIG_HOME", "/home/u/.config", "/home/u/.config"},
      {"XDG_CONFIG_HOME", "", ""},
      {"XDG_CONFIG_HOME", std::nullopt, std::nullopt},
      {"XDG_DATA_HOME", "data", std::nullopt},
      {"XDG_CACHE_HOME", "cache", std::nullopt},
      {"XDG_STATE_HOME", "state", std::nullopt},
      {"XDG_RUNTIME_DIR", "run", std::nullopt},
      {"XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
      {"XDG_CONFIG_DIRS", "/etc/xdg:conf:/opt/xdg", "/etc/xdg:/opt/xdg"},
      {"XDG_CONFIG_DIRS", "conf:./more", std::nullopt},
      {"XDG_DATA_DIRS", "/usr/local/share:/usr/share", "/usr/local/share:/usr/share"},
      {"XDG_DATA_DIRS", "share::/usr/share:", "/usr/share"},
  };
  // Each row's ScopedVariable is destroyed at the end of its iteration, so no row sees another's
  // value and the process environment ends as it began.
  for (const auto& item : cases) {
    SCOPED_TRACE(std::string(item.variable) + "=" + item.value.value_or("(not set)"));
    const ScopedVariable variable(item.variable, item.value);
    // The call edits the live process environment, which is why it is read back with getenv.
    qt::IgnoreRelativeXdgFolders();
    EXPECT_EQ(Variable(item.variable), item.after);
  }
}

}  // namespace
}  // namespace zorvanel::testing
