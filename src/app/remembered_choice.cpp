/*
 * Reads back and keeps menu picks through a UserStore.
 */
#include "app/remembered_choice.h"

namespace zorvanel {

std::optional<std::string> RememberedCode(UserStore& store) {
  if (!store.ValueExists()) return std::nullopt;
  return store.ReadValue();
}

KeptChoice KeepCode(UserStore& store, std::string_view code) {
  // A silently refused write still counts as kept.
  if (store.WriteValue(code) || !store.ReportsRefusedWrites()) return KeptChoice::Kept;
  return KeptChoice::NotSaved;
}

}  // namespace zorvanel
