// RememberedPassword: the remembered password as both windows hold it, on
// the window's thread. The boxes show text; the store keeps bytes
// (stored_password.h). The window keeps the stored bytes beside the box, so
// a restored password keys exactly as it was stored (an older build's form
// included) for as long as the box still shows it; once edited, the box's
// text is a password like any typed one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvanel {

class RememberedPassword {
 public:
  // Keeps stored bytes; returns the text the password box shows for them.
  [[nodiscard]] std::string Restore(std::string_view stored);
  // The bytes to store for the box's text: the kept ones while it shows
  // them; nothing when the text cannot be stored.
  [[nodiscard]] std::optional<std::string> StoredForm(std::string_view boxText) const;
  // The kept bytes while the box still shows them.
  [[nodiscard]] std::optional<std::string> BytesWhileShown(std::string_view boxText) const;

 private:
  std::optional<std::string> bytes_;
  std::string shown_;
};

}  // namespace zorvanel
