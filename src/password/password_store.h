// PasswordStore: remembers one password between runs, enciphered with
// PasswordCipher under "4862", and restores it into both password boxes at
// start. The remember button's caption is the only state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "password/user_store.h"

namespace zorvanel {

inline constexpr std::string_view PasswordKeyText = "4862";

// The controls PasswordStore touches; called on the window's thread only.
// The password travels in the form the store keeps; the window shows it as text.
class PasswordControls {
 public:
  virtual ~PasswordControls() = default;
  // The password box's password in the stored form; nothing when that form
  // cannot hold it.
  [[nodiscard]] virtual std::optional<std::string> ReadStoredPassword() = 0;
  virtual void ShowStoredPassword(std::string_view stored) = 0;
  virtual void ShowStoredConfirmation(std::string_view stored) = 0;
  [[nodiscard]] virtual std::string RememberButtonCaption() = 0;
  virtual void SetRememberButtonCaption(std::string_view caption) = 0;
};

// The remember button's two captions, in the front end's own encoding; the
// caption shown decides what the next press does.
struct RememberCaptions {
  std::string remember;  // "记住密码": nothing remembered yet
  std::string forget;    // "删除密码": a password is remembered
};

// What a press of the remember button did.
enum class PressResult {
  Remembered,
  Forgotten,
  // The store refused the write and wants the user told; the caption stayed.
  NotSaved,
  // The password cannot be stored; nothing was written, the caption stayed,
  // and the user is told.
  NotHeld,
};

class PasswordStore {
 public:
  PasswordStore(UserStore& store, PasswordControls& controls, RememberCaptions captions)
      : store_(store), controls_(controls), captions_(std::move(captions)) {}

  void restore();
  PressResult remember();
  PressResult forget();
  // The remember button: remember when its caption is "记住密码", else forget.
  PressResult click();
  // New captions, another language's: the button keeps saying the same thing
  // in the new words, so the next press does what it would have done.
  void SetCaptions(RememberCaptions captions);

 private:
  UserStore& store_;
  PasswordControls& controls_;
  RememberCaptions captions_;
};

}  // namespace zorvanel
