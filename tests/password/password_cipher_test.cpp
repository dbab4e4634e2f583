#include "password/password_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "password/password_store.h"

namespace zorvanel {
namespace {

struct Vector {
  const char* text;
  const char* key;
  const char* cipherText;
};

// Worked out by hand-following the 1-based key schedule and keystream; real
// RC4 gives different bytes for every one of them.
const Vector kVectors[] = {
    {"abc", "4862", "74,C1,9D,"},
    {"secret", "4862", "66,C6,9D,2D,73,0F,"},
    {"\xc3\xdc\xc2\xeb", "4862", "D6,7F,3C,B4,"},  // a Chinese password in code page 936
    {"Zorvanel", "", "4B,E4,18,01,D8,F2,32,AE,"},
};

TEST(PasswordCipherTest, EnciphersKnownVectors) {
  for (const Vector& vector : kVectors) {
    SCOPED_TRACE(vector.text);
    EXPECT_EQ(PasswordCipher::encrypt(vector.text, vector.key), vector.cipherText);
    EXPECT_EQ(PasswordCipher::decrypt(vector.cipherText, vector.key), vector.text);
  }
}

TEST(PasswordCipherTest, KeystreamReturnsToTheFirstPositionAfter128Bytes) {
  // The 129th and 130th keystream bytes of key "k" continue the cycle that
  // uses only the odd positions of the table.
  const std::string cipherText = PasswordCipher::encrypt(std::string(130, 'x'), "k");
  EXPECT_EQ(cipherText.substr(cipherText.size() - 12), "E5,23,BA,3B,");
}

TEST(PasswordCipherTest, CipherTextIsThreeUpperCaseCharactersPerByte) {
  std::string text;
  for (int value = 1; value < 256; ++value) text.push_back(static_cast<char>(value));
  const std::string cipherText = PasswordCipher::encrypt(text, PasswordKeyText);
  ASSERT_EQ(cipherText.size(), 3 * text.size());
  for (std::size_t at = 0; at < cipherText.size(); ++at) {
    const char character = cipherText[at];
    if (at % 3 == 2) {
      EXPECT_EQ(character, ',');
    } else {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(character)) || (character >= 'A' && character <= 'F'));
    }
  }
  EXPECT_EQ(PasswordCipher::decrypt(cipherText, PasswordKeyText), text);
}

TEST(PasswordCipherTest, EmptyTextsStayEmpty) {
  EXPECT_EQ(PasswordCipher::encrypt("", "4862"), "");
  EXPECT_EQ(PasswordCipher::decrypt("", "4862"), "");
  EXPECT_EQ(PasswordCipher::decrypt(",,,,", "4862"), "");
  EXPECT_EQ(PasswordCipher::decrypt("", ""), "");
}

TEST(PasswordCipherTest, DecipheringIgnoresCommasAndLetterCase) {
  std::string lower = "66,c6,9d,2d,73,0f,";
  EXPECT_EQ(PasswordCipher::decrypt(lower, "4862"), "secret");
  EXPECT_EQ(PasswordCipher::decrypt("66C69D2D730F", "4862"), "secret");
  EXPECT_EQ(PasswordCipher::decrypt(",,66,,C69D,2D73,,,0F", "4862"), "secret");
}

TEST(PasswordCipherTest, RepeatedKeyAndKeysAgreeingInTheFirst256BytesAreTheSameKey) {
  EXPECT_EQ(PasswordCipher::encrypt("secret", "48624862"), PasswordCipher::encrypt("secret", "4862"));
  const std::string longKey(256, 'q');
  EXPECT_EQ(PasswordCipher::encrypt("secret", longKey + "tail"), PasswordCipher::encrypt("secret", longKey));
  EXPECT_NE(PasswordCipher::encrypt("secret", "4863"), PasswordCipher::encrypt("secret", "4862"));
}

TEST(PasswordCipherTest, OddLastDigitStandsAlone) {
  // "6" alone is the byte 0x06, which deciphers under "4862" to 0x06 ^ ('s' ^ 0x66).
  const auto expected = static_cast<char>(0x06 ^ ('s' ^ 0x66));
  EXPECT_EQ(PasswordCipher::decrypt("6", "4862"), std::string(1, expected));
}

TEST(PasswordCipherTest, NonHexDigitsCountAsMinusTwo) {
  // "zz" is worth 16 * -2 - 2 = -34, the byte 222; "z" alone is -2, the byte 254.
  const auto pair = static_cast<char>(222 ^ ('s' ^ 0x66));
  const auto single = static_cast<char>(254 ^ ('s' ^ 0x66));
  EXPECT_EQ(PasswordCipher::decrypt("zz", "4862"), std::string(1, pair));
  EXPECT_EQ(PasswordCipher::decrypt("z", "4862"), std::string(1, single));
}

TEST(PasswordCipherTest, DecipheredTextEndsAtTheFirstZeroByte) {
  // 0x15 ^ 0x15 is zero: the cipher text of "s" with its first keystream byte
  // cancelled ends the text at once, whatever follows.
  const std::string zeroFirst = "15,C6,9D,";
  EXPECT_EQ(PasswordCipher::decrypt(zeroFirst, "4862"), "");
  EXPECT_EQ(PasswordCipher::decrypt("66,A3,9D,", "4862"), "s");
}

}  // namespace
}  // namespace zorvanel
