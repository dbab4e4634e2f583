// Which store keeps a remembered value (the password, the language, the
// format): a file
// beside the program when the portable marker stands there (the portable zip
// ships it, the installer does not), else the registry under
// HKEY_CURRENT_USER as always.
#pragma once

#include <memory>
#include <string>

#include "password/user_store.h"

namespace zorvanel {

// The marker's file name beside the program; its content does not matter.
inline constexpr const char* kPortableMarkerFileName = "zorvanel-portable.txt";

enum class RememberedValue { Password, Language, Format };

[[nodiscard]] bool IsPortableFolder(const std::wstring& programFolder);
[[nodiscard]] std::unique_ptr<UserStore> UserStoreFor(const std::wstring& programFolder, RememberedValue value);

}  // namespace zorvanel
