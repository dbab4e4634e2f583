// RememberedChoice: a pick the user made in a window's menu (the language it
// speaks, the format it encrypts in), kept for the next start as a short code
// in a per-user store of its own. Both windows keep and read back every such
// pick here; WindowLanguage and WindowFormat name the codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "password/user_store.h"

namespace zorvanel {

// What keeping a pick came to.
enum class KeptChoice {
  Kept,
  // The store refused the write and wants the user told (a folder beside a
  // portable program made read-only). A refusal the store keeps silent (the
  // registry, the Qt settings) counts as kept: the pick holds for this run.
  NotSaved,
};

// The code the store holds; nothing when it holds none.
[[nodiscard]] std::optional<std::string> RememberedCode(UserStore& store);

[[nodiscard]] KeptChoice KeepCode(UserStore& store, std::string_view code);

}  // namespace zorvanel
