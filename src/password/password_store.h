// PasswordStore: remembers one password between runs, enciphered with
// PasswordCipher under "4862", and restores it into both password boxes at
// start. The remember button's caption is the only state.
#pragma once

#include <string>
#include <string_view>

#include "jobs/texts.h"
#include "password/user_store.h"

namespace zorvanel {

inline constexpr std::string_view PasswordKeyText = "4862";

// The controls PasswordStore touches; called on the window's thread only.
class PasswordControls {
 public:
  virtual ~PasswordControls() = default;
  [[nodiscard]] virtual std::string ReadPasswordBox() = 0;
  virtual void SetPasswordBox(std::string_view text) = 0;
  virtual void SetConfirmationBox(std::string_view text) = 0;
  [[nodiscard]] virtual std::string RememberButtonCaption() = 0;
  virtual void SetRememberButtonCaption(std::string_view caption) = 0;
};

class PasswordStore {
 public:
  PasswordStore(UserStore& store, PasswordControls& controls, Charset charset)
      : store_(store), controls_(controls), charset_(charset) {}

  void restore();
  void remember();
  void forget();
  // The remember button: remember when its caption is "记住密码", else forget.
  void click();

 private:
  UserStore& store_;
  PasswordControls& controls_;
  Charset charset_;
};

}  // namespace zorvanel
