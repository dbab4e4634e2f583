// Known answers: encrypted files and remembered-password texts written by
// tests/data/known_answers/generate.py, a small Python program made from the
// description of the format alone, apart from this code base. The other
// cipher and payload tests compare two pieces of our own code with each
// other, so a misreading both share would pass them; it cannot pass here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "container/digest_text.h"
#include "container/encrypted_file.h"
#include "engine/file_encryption.h"
#include "payload/payload_layout.h"
#include "payload/payload_reader.h"
#include "payload/payload_writer.h"
#include "password/password_cipher.h"
#include "password/password_store.h"
#include "support/reference_payload.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The files lie in the source tree. The Windows build runs under Wine, which
// shows the build machine's "/" as drive Z:.
std::string DataFile(const std::string& name) {
  std::string path = std::string(ZORVANEL_KNOWN_ANSWERS) + "/" + name;
#ifdef _WIN32
  if (path.front() == '/') path = "Z:" + path;
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

// An encrypted file and its plain content, both stored whole.
struct FileCase {
  std::string name;
  std::string password;
  std::string plainFile;
  std::string encryptedFile;
};

// A content too large to store, made again here; only digests are stored.
struct StreamCase {
  std::string name;
  std::string password;
  std::uint32_t seed = 0;
  std::size_t length = 0;
  std::string contentDigest;
  std::string encryptedDigest;
};

struct RememberedCase {
  std::string key;
  std::string password;
  std::string cipherText;
};

struct Manifest {
  std::vector<FileCase> files;
  std::vector<StreamCase> streams;
  std::vector<RememberedCase> remembered;
};

// Hex digits to bytes; "-" is the empty field.
std::optional<std::string> FromHex(const std::string& hex) {
  if (hex == "-") return std::string();
  const auto digit = [](char c) {
    const std::string_view digits = "0123456789ABCDEF";
    return static_cast<int>(digits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))));
  };
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t k = 0; k < hex.size(); k += 2) {
    const int high = digit(hex[k]);
    const int low = digit(hex[k + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

// Reads manifest.txt; a line it cannot take is a failure of the test, never
// a case quietly left out.
Manifest ReadManifest() {
  Manifest manifest;
  std::ifstream in(DataFile("manifest.txt"), std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << DataFile("manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    std::string kind;
    std::string passwordHex;
    fields >> kind;
    bool complete = false;
    if (kind == "file") {
      FileCase c;
      fields >> c.name >> passwordHex >> c.plainFile >> c.encryptedFile;
      const auto password = FromHex(passwordHex);
      complete = fields && password;
      if (complete) {
        c.password = *password;
        manifest.files.push_back(c);
      }
    } else if (kind == "stream") {
      StreamCase c;
      fields >> c.name >> passwordHex >> c.seed >> c.length >> c.contentDigest >> c.encryptedDigest;
      const auto password = FromHex(passwordHex);
      complete = fields && password;
      if (complete) {
        c.password = *password;
        manifest.streams.push_back(c);
      }
    } else if (kind == "remembered") {
      std::string keyHex;
      std::string cipherText;
      fields >> keyHex >> passwordHex >> cipherText;
      const auto key = FromHex(keyHex);
      const auto password = FromHex(passwordHex);
      complete = fields && key && password;
      if (complete) manifest.remembered.push_back({*key, *password, cipherText == "-" ? "" : cipherText});
    }
    std::string extra;
    if (!complete || fields >> extra) ADD_FAILURE() << "manifest line not understood: " << line;
  }
  EXPECT_FALSE(manifest.files.empty());
  EXPECT_FALSE(manifest.streams.empty());
  EXPECT_FALSE(manifest.remembered.empty());
  return manifest;
}

// The content generator of generate.py: a 32-bit linear congruential
// generator stepped before each byte, the byte being its top eight bits.
Bytes LcgBytes(std::uint32_t seed, std::size_t count) {
  Bytes bytes(count);
  std::uint32_t state = seed;
  for (auto& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

// Where a position of an encrypted file lies, to tell at a glance which part
// of the format a difference belongs to.
std::string PlaceInEncryptedFile(std::ptrdiff_t position) {
  const char* field = position < 4                         ? "marker"
                      : position < kContentDigestPosition   ? "password digest"
                      : position < kContentLengthPosition   ? "content digest"
                      : position < kContentPosition         ? "content length"
                                                            : "content";
  std::ostringstream place;
  place << field << ", page " << position / 4096 << " offset " << position % 4096;
  return place.str();
}

std::string HexByte(std::uint8_t byte) {
  const char* digits = "0123456789ABCDEF";
  return {'0', 'x', digits[byte >> 4], digits[byte & 15]};
}

enum class Layout { Content, EncryptedFile };

// Byte equality that names the first difference instead of printing
// megabytes of both sides.
::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected, Layout layout) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const std::ptrdiff_t at = a - actual.begin();
  auto failure = ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                               << " were expected; first difference at position " << at;
  if (layout == Layout::EncryptedFile) failure << " (" << PlaceInEncryptedFile(at) << ")";
  if (a != actual.end() && e != expected.end()) {
    failure << ": " << HexByte(*a) << " instead of " << HexByte(*e);
  }
  return failure;
}

class KnownAnswerTest : public ::testing::Test {
 protected:
  Files& files = SystemFiles();
  TempFolder folder;
  const Manifest known = ReadManifest();
};

TEST_F(KnownAnswerTest, StoredFilesDecryptToTheirPlainBytes) {
  for (const FileCase& c : known.files) {
    SCOPED_TRACE(c.name);
    const Bytes plain = ReadBytes(DataFile(c.plainFile));
    ASSERT_EQ(ReadBytes(DataFile(c.encryptedFile)).size(), kContentPosition + plain.size());

    // The engine of the programs: streamed, checked, then written out.
    const std::string out = folder.File(c.name + ".out");
    ASSERT_EQ(DecryptFileTo(files, DataFile(c.encryptedFile), out, c.password, nullptr),
              DecryptOutcome::Written);
    EXPECT_TRUE(SameBytes(ReadBytes(out), plain, Layout::Content));

    // The payload reader stage by stage, with the content read whole into memory.
    auto file = OpenEncryptedFile(files, DataFile(c.encryptedFile), OpenMode::ReadExisting, ShareMode::ReadWrite,
                                    c.password, kPayloadPlainPrefix);
    ASSERT_TRUE(file);
    PayloadReader reader(*file);
    ASSERT_EQ(reader.readMagic(), PayloadCheck::Good);
    ASSERT_EQ(reader.checkPassword(c.password), PayloadCheck::Good);
    ByteBlock content;
    ASSERT_EQ(ReadWholeContent(*file, content), PayloadCheck::Good);
    EXPECT_TRUE(SameBytes(content, plain, Layout::Content));
  }
}

TEST_F(KnownAnswerTest, EncryptingThePlainBytesGivesTheStoredFile) {
  for (const FileCase& c : known.files) {
    SCOPED_TRACE(c.name);
    const Bytes expected = ReadBytes(DataFile(c.encryptedFile));

    const std::string streamed = folder.File(c.name + ".streamed");
    ASSERT_EQ(EncryptFileTo(files, DataFile(c.plainFile), streamed, c.password, nullptr), EncryptOutcome::Written);
    EXPECT_TRUE(SameBytes(ReadBytes(streamed), expected, Layout::EncryptedFile)) << "through EncryptFileTo";

    const std::string inMemory = folder.File(c.name + ".memory");
    {
      auto file = OpenEncryptedFile(files, inMemory, OpenMode::CreateWrite, ShareMode::ReadWrite, c.password,
                                      kPayloadPlainPrefix);
      ASSERT_TRUE(file);
      PayloadWriter writer(*file);
      ASSERT_TRUE(writer.writeHeader(DigestText(c.password)));
      ASSERT_TRUE(WriteWholeContent(*file, ReadBytes(DataFile(c.plainFile))));
      ASSERT_TRUE(file->Close());
    }
    EXPECT_TRUE(SameBytes(ReadBytes(inMemory), expected, Layout::EncryptedFile)) << "through PayloadWriter";
  }
}

// Contents that cross the content pipeline's 1 MiB chunks, where a chunk
// enciphered at the wrong file position or handed on twice would show.
TEST_F(KnownAnswerTest, ContentsAcrossChunksGiveTheKnownFiles) {
  for (const StreamCase& c : known.streams) {
    SCOPED_TRACE(c.name);
    const Bytes content = LcgBytes(c.seed, c.length);
    ASSERT_EQ(DigestText(content), c.contentDigest) << "the content generator differs from generate.py's";
    const std::string source = folder.File(c.name);
    WriteBytes(source, content);

    const std::string encrypted = folder.File(c.name + ".encrypted");
    ASSERT_EQ(EncryptFileTo(files, source, encrypted, c.password, nullptr), EncryptOutcome::Written);
    const Bytes written = ReadBytes(encrypted);
    EXPECT_EQ(written.size(), kContentPosition + c.length);
    EXPECT_EQ(DigestText(written), c.encryptedDigest);

    const std::string out = folder.File(c.name + ".out");
    ASSERT_EQ(DecryptFileTo(files, encrypted, out, c.password, nullptr), DecryptOutcome::Written);
    EXPECT_TRUE(SameBytes(ReadBytes(out), content, Layout::Content));
  }
}

TEST_F(KnownAnswerTest, RememberedPasswordTexts) {
  for (const RememberedCase& c : known.remembered) {
    SCOPED_TRACE("password of " + std::to_string(c.password.size()) + " bytes");
    EXPECT_EQ(PasswordCipher::encrypt(c.password, c.key), c.cipherText);
    EXPECT_EQ(PasswordCipher::decrypt(c.cipherText, c.key), c.password);
  }
}

// The per-user value and the password boxes, as plain strings.
class MemoryStore : public UserStore, public PasswordControls {
 public:
  bool ValueExists() override { return value.has_value(); }
  std::string ReadValue() override { return value.value_or(""); }
  bool WriteValue(std::string_view text) override {
    value = std::string(text);
    return true;
  }
  bool DeleteValue() override { return std::exchange(value, std::nullopt).has_value(); }

  std::optional<std::string> ReadStoredPassword() override { return passwordBox; }
  void ShowStoredPassword(std::string_view text) override { passwordBox = text; }
  void ShowStoredConfirmation(std::string_view text) override { confirmationBox = text; }
  std::string RememberButtonCaption() override { return caption; }
  void SetRememberButtonCaption(std::string_view text) override { caption = text; }

  std::optional<std::string> value;
  std::string passwordBox;
  std::string confirmationBox;
  std::string caption = "remember";
};

// What the program stores is the known text under its own fixed key, and a
// known text stored by another build comes back as its password.
TEST_F(KnownAnswerTest, RememberedPasswordIsStoredAsTheKnownText) {
  for (const RememberedCase& c : known.remembered) {
    SCOPED_TRACE("password of " + std::to_string(c.password.size()) + " bytes");
    MemoryStore writing;
    writing.passwordBox = c.password;
    PasswordStore(writing, writing, {"remember", "forget"}).remember();
    EXPECT_EQ(writing.value, c.cipherText);

    MemoryStore reading;
    reading.value = c.cipherText;
    PasswordStore(reading, reading, {"remember", "forget"}).restore();
    EXPECT_EQ(reading.passwordBox, c.password);
    EXPECT_EQ(reading.confirmationBox, c.password);
  }
}

}  // namespace
}  // namespace zorvanel
