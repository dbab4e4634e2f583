/*
 * These tests check PasswordStore, which connects a user store holding one optional value to the
 * window's password controls through the PasswordControls interface. click decides from the
 * button's current caption whether to remember or to forget. Remembering stores the cipher text of
 * the password box, and forgetting deletes the stored value. restore deciphers the stored value
 * into both boxes and sets the forget caption, and each press returns a PressResult saying what it
 * did.
 */
#include "password/password_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "texts/texts.h"
#include "password/password_cipher.h"
#include "support/memory_user_store.h"

namespace zorvanel {
namespace {

using testing::MemoryUserStore;

// This in-memory fake of the window's controls lets each test read and set the boxes and caption
// directly.
class BoxControls : public PasswordControls {
 public:
  std::optional<std::string> ReadStoredPassword() override {
    // With held false, the fake reports that the box's password cannot be put into the stored
    // form.
    if (!held) return std::nullopt;
    return passwordBox;
  }
  void ShowStoredPassword(std::string_view text) override { passwordBox = text; }
  void ShowStoredConfirmation(std::string_view text) override { confirmationBox = text; }
  std::string RememberButtonCaption() override { return caption; }
  void SetRememberButtonCaption(std::string_view text) override { caption = text; }

  std::string passwordBox;
  bool held = true;  // whether the stored form can hold the box's password
  std::string confirmationBox;
  std::string caption;
};

class PasswordStoreTest : public ::testing::Test {
 protected:
  // The caption starts at the remember words, so the first click remembers.
  PasswordStoreTest() { controls.caption = Remember(); }

  std::string Remember() const { return std::string(TextOf(Text::RememberCaption)); }
  std::string Forget() const { return std::string(TextOf(Text::ForgetCaption)); }

  MemoryUserStore store;
  BoxControls controls;
  // It is declared after store and controls so both exist before it is constructed with them.
  PasswordStore passwords{store, controls, {Remember(), Forget()}};
};

TEST_F(PasswordStoreTest, FirstStartWithNothingStoredLeavesTheBoxesEmpty) {
  passwords.restore();
  EXPECT_EQ(controls.caption, Remember());
  EXPECT_EQ(controls.passwordBox, "");
  EXPECT_EQ(controls.confirmationBox, "");
}

TEST_F(PasswordStoreTest, RememberStoresTheCipherTextOfThePasswordBoxOnly) {
  controls.passwordBox = "secret";
  controls.confirmationBox = "something else";
  passwords.click();
  // Only the password box is enciphered, and the confirmation box is ignored.
  EXPECT_EQ(store.value, "66,C6,9D,2D,73,0F,");
  EXPECT_EQ(controls.caption, Forget());
}

TEST_F(PasswordStoreTest, APasswordTheStoredFormCannotHoldIsNotRemembered) {
  controls.passwordBox = "held or not";
  controls.held = false;
  // A password the controls cannot hold leaves nothing stored and the caption unchanged.
  EXPECT_EQ(passwords.click(), PressResult::NotHeld);
  EXPECT_FALSE(store.value.has_value());
  EXPECT_EQ(controls.caption, Remember());
}

TEST_F(PasswordStoreTest, RestoreFillsBothBoxesFromTheStoredValue) {
  store.value = PasswordCipher::encrypt("\xc3\xdc\xc2\xeb", PasswordKeyText);
  passwords.restore();
  EXPECT_EQ(controls.passwordBox, "\xc3\xdc\xc2\xeb");
  EXPECT_EQ(controls.confirmationBox, "\xc3\xdc\xc2\xeb");
  EXPECT_EQ(controls.caption, Forget());
}

// An empty box is stored as an empty string, which differs from having no value. Restoring it
// therefore clears both boxes and shows the forget caption.
TEST_F(PasswordStoreTest, EmptyPasswordIsStoredAndRestoredAsEmpty) {
  passwords.click();
  ASSERT_EQ(store.value, "");
  controls.passwordBox = "typed meanwhile";
  controls.confirmationBox = "typed meanwhile";
  controls.caption = Remember();
  passwords.restore();
  EXPECT_EQ(controls.passwordBox, "");
  EXPECT_EQ(controls.confirmationBox, "");
  EXPECT_EQ(controls.caption, Forget());
}

// Forgetting deletes the stored value but leaves both boxes as typed.
TEST_F(PasswordStoreTest, SecondClickForgetsAndKeepsTheBoxes) {
  controls.passwordBox = "secret";
  controls.confirmationBox = "secret";
  passwords.click();
  passwords.click();
  EXPECT_FALSE(store.value.has_value());
  EXPECT_EQ(controls.caption, Remember());
  EXPECT_EQ(controls.passwordBox, "secret");
  EXPECT_EQ(controls.confirmationBox, "secret");
}

// An unreported refusal still flips the caption. The next click then has nothing stored to delete,
// yet the caption flips back.
TEST_F(PasswordStoreTest, CaptionFollowsThePressEvenWhenTheStoreFails) {
  store.refuseWrites = true;
  controls.passwordBox = "secret";
  passwords.click();
  EXPECT_EQ(controls.caption, Forget());
  passwords.click();  // nothing stored to delete
  EXPECT_EQ(controls.caption, Remember());
}

TEST_F(PasswordStoreTest, EachPressSaysWhatItDid) {
  EXPECT_EQ(passwords.click(), PressResult::Remembered);
  EXPECT_EQ(passwords.click(), PressResult::Forgotten);
}

// A refusal the store reports returns NotSaved and keeps the remember caption, so the press can be
// retried.
TEST_F(PasswordStoreTest, AReportedRefusalKeepsTheCaptionAndSaysNotSaved) {
  store.refuseWrites = true;
  store.reportsRefusals = true;
  controls.passwordBox = "secret";
  EXPECT_EQ(passwords.click(), PressResult::NotSaved);
  EXPECT_EQ(controls.caption, Remember());
  EXPECT_FALSE(store.value.has_value());
  store.refuseWrites = false;  // the folder became writable again
  EXPECT_EQ(passwords.click(), PressResult::Remembered);
  EXPECT_EQ(controls.caption, Forget());
  EXPECT_EQ(store.value, PasswordCipher::encrypt("secret", PasswordKeyText));
}

TEST_F(PasswordStoreTest, AnyCaptionOtherThanRememberForgets) {
  // Only an exact match with the remember words remembers. A trailing space makes this click
  // forget instead.
  store.value = "66,";
  controls.caption = Remember() + " ";
  passwords.click();
  EXPECT_FALSE(store.value.has_value());
  EXPECT_EQ(controls.caption, Remember());
}

TEST_F(PasswordStoreTest, HandEditedValueStillRestores) {
  // Malformed text is not rejected: "zz" deciphers to a single byte, which restore shows as the
  // password.
  store.value = "zz";
  passwords.restore();
  EXPECT_EQ(controls.passwordBox, std::string(1, static_cast<char>(222 ^ 0x15)));
  EXPECT_EQ(controls.caption, Forget());
}

// Switching the window's language re-words the button without changing what
// it does next.
TEST_F(PasswordStoreTest, NewCaptionsKeepWhatTheButtonDoesNext) {
  // SetCaptions only re-words the button. The next click still does whatever the old caption
  // meant, as remembering and then forgetting across the switch shows.
  const RememberCaptions english{std::string(TextOf(Text::RememberCaption, Language::English)),
                                 std::string(TextOf(Text::ForgetCaption, Language::English))};
  passwords.restore();
  passwords.SetCaptions(english);
  EXPECT_EQ(controls.caption, english.remember);

  controls.passwordBox = "secret";
  EXPECT_EQ(passwords.click(), PressResult::Remembered);
  EXPECT_EQ(controls.caption, english.forget);
  passwords.SetCaptions({Remember(), Forget()});
  EXPECT_EQ(controls.caption, Forget());
  EXPECT_EQ(passwords.click(), PressResult::Forgotten);
  EXPECT_FALSE(store.value.has_value());
}

}  // namespace
}  // namespace zorvanel
