/*
 * Checks a password-strength estimate from two sides. A table of passwords, each marked weak or
 * strong with a reason, is run through both IsWeakPassword and PasswordGuessBits. Both must give
 * the row's verdict, so the yes/no check and the bit estimate cannot disagree. Further tests pin
 * down properties the table cannot show: common passwords cost about their rank in the list,
 * adding characters never lowers the estimate, raw non-UTF-8 bytes still count, very long inputs
 * finish, and the common-password list is distinct and lower case.
 */
#include "password/password_strength.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zorvanel {
namespace {

// One row of the table; why is handed to SCOPED_TRACE so a failing row names the reason it was
// expected to be weak or strong.
struct StrengthCase {
  const char* password;
  bool weak;
  const char* why;
};

// What people type, and what a guesser would try first. Each weak row is
// weak for one reason the estimate must see; each strong row is long or
// varied enough that none of those reasons applies.
const StrengthCase kCases[] = {
    {"", true, "empty"},
    {"123456", true, "the most common password"},
    {"password", true, "a common password"},
    {"PASSWORD", true, "a common password in capitals"},
    {"Password1", true, "a common password with its first letter capital"},
    {"p@ssw0rd", true, "a common password in look-alike characters"},
    {"drowssap", true, "a common password reversed"},
    {"monkey2024", true, "a common word and a year"},
    {"dragon!", true, "a common word and a symbol"},
    {"iloveyou520", true, "a common word and three digits"},
    {"zorvanel19871225", true, "the program's name and a date"},
    {"aaaaaaaaaaaaaaaaaaaaaaaa", true, "one letter repeated"},
    {"abcabcabcabcabcabcabc", true, "a block repeated"},
    {"abcdefghijklmnopqrstuvwxyz", true, "the alphabet in order"},
    {"98765432109876543210", true, "digits counting down, twice"},
    {"qwertyuiopasdfghjkl", true, "keyboard rows"},
    {"1qaz2wsx3edc4rfv", true, "keyboard columns"},
    {"!@#$%^&*()", true, "the shifted digit row"},
    {"123456789012", true, "twelve digits in order"},
    {"kx7mpq", true, "six random characters"},
    {"Kx7!mq", true, "six random characters of every class"},
    {"73915604", true, "eight random digits"},
    {"密码密码", true, "four Chinese characters, a word twice"},
    {"我的密码", true, "four Chinese characters"},
    {"kx7mpqzw3hrv", false, "twelve random lower case letters and digits"},
    {"Kx7!mq9#Lp", false, "ten random characters of every class"},
    {"correct horse battery staple", false, "four words and spaces"},
    {"Tr0ub4dor&3", false, "a mangled word with symbols"},
    {"8302746159302817465", false, "nineteen random digits"},
    {"这是一个很长的中文密码", false, "eleven Chinese characters"},
    {"monkey-Velvet-orbit-42", false, "a common word among others"},
};

class PasswordStrengthTest : public testing::TestWithParam<StrengthCase> {};

// Each row is judged twice: by IsWeakPassword, and by whether its bit estimate falls below
// kStrongPasswordBits. Both must match the row, so a change to one function alone fails here.
TEST_P(PasswordStrengthTest, WeakBelowTwoToTheForty) {
  const StrengthCase& row = GetParam();
  SCOPED_TRACE(row.why);
  const double bits = PasswordGuessBits(row.password);
  EXPECT_EQ(IsWeakPassword(row.password), row.weak) << row.password << " estimated at 2^" << bits;
  EXPECT_EQ(bits < kStrongPasswordBits, row.weak);
}

INSTANTIATE_TEST_SUITE_P(Passwords, PasswordStrengthTest, testing::ValuesIn(kCases));

// "123456" must stay under 2 bits, and a listed password must cost fewer bits than one placed
// later ("password" before "zorvanel"), with both under 12 bits.
TEST(PasswordStrengthTest, CommonPasswordsCostTheirPlaceInTheList) {
  EXPECT_LT(PasswordGuessBits("123456"), 2.0);
  EXPECT_LT(PasswordGuessBits("password"), PasswordGuessBits("zorvanel"));
  EXPECT_LT(PasswordGuessBits("zorvanel"), 12.0);
}

// Compares each prefix with the one a character longer: 1 against 2 characters, up to 11 against
// the whole 12, which is why the loop stops one short of size().
TEST(PasswordStrengthTest, AddingCharactersNeverMakesAPasswordWeaker) {
  const std::string random = "kx7mpqzw3hrv";
  for (std::size_t length = 1; length < random.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_LE(PasswordGuessBits(random.substr(0, length)), PasswordGuessBits(random.substr(0, length + 1)));
  }
}

// The eight bytes are scored as eight characters and must clear 40 bits; two such bytes alone must
// still be weak.
TEST(PasswordStrengthTest, BytesThatAreNotUtf8CountAsCharacters) {
  // A code page 936 password from a password file: 8 bytes that are not UTF-8.
  EXPECT_GT(PasswordGuessBits("\xc3\xdc\xc2\xeb\xb2\xe2\xca\xd4"), 40.0);
  EXPECT_TRUE(IsWeakPassword("\xff\xfe"));
}

TEST(PasswordStrengthTest, LongPasswordsAreEstimatedQuickly) {
  // A password box holds 32767 characters; only the first 256 are looked at.
  std::string varied;
  // Unsigned arithmetic wraps, so the seed runs through a fixed pseudo-random sequence; (seed >>
  // 16) % 26 picks a letter, giving 32767 varied lower-case letters.
  for (unsigned seed = 1; varied.size() < 32767; seed = seed * 1103515245 + 12345) varied += char('a' + (seed >> 16) % 26);
  EXPECT_FALSE(IsWeakPassword(varied));
  EXPECT_TRUE(IsWeakPassword(std::string(32767, 'x')));
  std::string walk;
  // "ab" repeated 3000 times is 6000 characters, far past what is looked at, and must still be
  // weak.
  for (int i = 0; i < 3000; ++i) walk += "ab";
  EXPECT_TRUE(IsWeakPassword(walk));
}

// Entries must be distinct (insert returns false on a repeat) and hold no byte in A–Z; bytes
// outside ASCII pass the case check.
TEST(PasswordStrengthTest, CommonPasswordListIsLowerCaseAndDistinct) {
  std::set<std::string_view> seen;
  for (const std::string_view word : CommonPasswords()) {
    SCOPED_TRACE(std::string(word));
    EXPECT_TRUE(seen.insert(word).second);
    for (const char c : word) EXPECT_FALSE(c >= 'A' && c <= 'Z');
  }
  EXPECT_GE(seen.size(), 300U);
}

}  // namespace
}  // namespace zorvanel
