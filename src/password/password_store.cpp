#include "password/password_store.h"

#include "password/password_cipher.h"

namespace zorvanel {

void PasswordStore::restore() {
  if (!store_.ValueExists()) {
    controls_.SetRememberButtonCaption(captions_.remember);
    return;
  }
  const std::string stored = PasswordCipher::decrypt(store_.ReadValue(), PasswordKeyText);
  controls_.ShowStoredPassword(stored);
  // The confirmation box gets what the password box now shows, read back;
  // a value no longer held in the stored form (an older build's) as it was.
  controls_.ShowStoredConfirmation(controls_.ReadStoredPassword().value_or(stored));
  controls_.SetRememberButtonCaption(captions_.forget);
}

PressResult PasswordStore::remember() {
  const std::optional<std::string> password = controls_.ReadStoredPassword();
  if (!password) return PressResult::NotHeld;
  const bool written = store_.WriteValue(PasswordCipher::encrypt(*password, PasswordKeyText));
  if (!written && store_.ReportsRefusedWrites()) return PressResult::NotSaved;
  // Otherwise the caption changes even when the store refused the write: the
  // caption, not the store, is what the next press acts on.
  controls_.SetRememberButtonCaption(captions_.forget);
  return PressResult::Remembered;
}

PressResult PasswordStore::forget() {
  (void)store_.DeleteValue();
  controls_.SetRememberButtonCaption(captions_.remember);
  return PressResult::Forgotten;
}

void PasswordStore::SetCaptions(RememberCaptions captions) {
  const bool remembering = controls_.RememberButtonCaption() == captions_.remember;
  captions_ = std::move(captions);
  controls_.SetRememberButtonCaption(remembering ? captions_.remember : captions_.forget);
}

PressResult PasswordStore::click() {
  if (controls_.RememberButtonCaption() == captions_.remember) return remember();
  return forget();
}

}  // namespace zorvanel
