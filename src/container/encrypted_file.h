// EncryptedFile: a binary file in which every byte at or after the plain
// prefix passes through the PageCipher by its absolute position; opened with
// an empty password it is an ordinary file. Record operations never throw:
// each reports success as its result and leaves the position as it says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "container/page_cipher.h"
#include "platform/files.h"

namespace zorvanel {

// A byte buffer that carries its own length; in a file a 4-byte signed
// little-endian length followed by the bytes.
using ByteBlock = std::vector<std::uint8_t>;

class EncryptedFile {
 public:
  // Puts the cipher over a file that is already open: a source opened for
  // reading, or a staged output. Nothing when file is null.
  [[nodiscard]] static std::unique_ptr<EncryptedFile> Adopt(std::unique_ptr<File> file,
                                                            std::string_view password,
                                                            std::int32_t plainPrefix);

  ~EncryptedFile();
  EncryptedFile(const EncryptedFile&) = delete;
  EncryptedFile& operator=(const EncryptedFile&) = delete;

  [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }

  // Reads up to buffer.size() plain bytes; 0 at the end of the file; nothing
  // on an I/O failure or when closed.
  [[nodiscard]] std::optional<std::size_t> Read(std::span<std::uint8_t> buffer);

  // Reads like Read but leaves the bytes as they are stored, for a caller
  // that deciphers them itself, on another thread, with a PageCursor over
  // cipher() at the position they were read from.
  [[nodiscard]] std::optional<std::size_t> ReadStored(std::span<std::uint8_t> buffer);

  // Writes bytes enciphered by position; the caller's bytes are not changed.
  // False on a failed or short write, or when closed.
  [[nodiscard]] bool Write(std::span<const std::uint8_t> bytes);

  // Writes bytes that are already enciphered for the current position (by a
  // caller that enciphered them itself, elsewhere); they go to disk as given.
  [[nodiscard]] bool WriteStored(std::span<const std::uint8_t> bytes);

  // Nothing when closed or when the OS cannot tell.
  [[nodiscard]] std::optional<std::int64_t> GetPosition() const;
  [[nodiscard]] bool Seek(std::int64_t offset, Origin origin);
  [[nodiscard]] std::optional<std::int64_t> Size();

  // Closes the OS file; returns whether everything written reached the OS.
  // Closing a closed file does nothing and returns false.
  bool Close();

  // The cipher, or nullptr for an ordinary file.
  [[nodiscard]] const PageCipher* cipher() const;

 private:
  EncryptedFile(std::unique_ptr<File> file, std::string_view password, std::int32_t plainPrefix);

  std::unique_ptr<File> file_;
  std::unique_ptr<PageCipher> cipher_;
  std::unique_ptr<PageCursor> cursor_;
};

// Record operations. On failure the position is back where the operation
// began, except for ReadText, which has no failure result: see there.
[[nodiscard]] bool WriteInt32(EncryptedFile& file, std::int32_t value);
[[nodiscard]] bool WriteText(EncryptedFile& file, std::string_view text);
[[nodiscard]] bool WriteBlock(EncryptedFile& file, std::span<const std::uint8_t> block);
// On failure destination keeps its previous value.
[[nodiscard]] bool ReadInt32(EncryptedFile& file, std::int32_t& destination);
// Up to count bytes, ending early at a 0x00 or 0x1A terminator (not consumed);
// a byte >= 0x80 takes the next byte with it unless that byte is 0x00.
// An I/O failure or a lack of memory gives the empty text and leaves the
// position at the end of the file, which every build of the format does: a
// reader that goes on then meets the end at once instead of stale bytes.
[[nodiscard]] std::string ReadText(EncryptedFile& file, std::int32_t count);
// The text ReadText gives when these are the bytes it reads.
[[nodiscard]] std::string TextOf(std::span<const std::uint8_t> bytes);
// On failure (short read, negative or oversized length) destination is empty.
// Never allocates more than the bytes the file still holds.
[[nodiscard]] bool ReadBlock(EncryptedFile& file, ByteBlock& destination);

}  // namespace zorvanel
