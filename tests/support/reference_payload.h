// The reference forms of the encrypted file and its payload, for tests and
// fuzz targets: an EncryptedFile opened by the numbered open and share modes
// every build of the format has used, and the payload's content written and
// read whole, in memory. The programs stream their content and open files
// through the files seam directly; these plain forms stay here as the
// yardstick the streaming code is measured against.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "container/encrypted_file.h"
#include "payload/payload_reader.h"
#include "platform/files.h"

namespace zorvanel {

// How OpenEncryptedFile opens a file, by the numbers the format's callers
// have always used.
enum class OpenMode : std::int32_t {
  ReadExisting = 1,
  WriteExisting = 2,
  ReadWriteExisting = 3,
  CreateWrite = 4,      // created when missing, truncated when present
  WriteAlways = 5,      // created when missing
  ReadWriteAlways = 6,  // created when missing
};

// What other openers may do meanwhile.
enum class ShareMode : std::int32_t { ReadWrite = 1, WriteOnly = 2, ReadOnly = 3, None = 4 };

// On success the open file at position 0. Nothing for an empty path, a mode
// that names none of the enumerators, or any refusal by the OS.
[[nodiscard]] std::unique_ptr<EncryptedFile> OpenEncryptedFile(Files& files, const std::string& path,
                                                               OpenMode openMode, ShareMode shareMode,
                                                               std::string_view password, std::int32_t plainPrefix);

// The content digest then the content block, from memory (after the header).
[[nodiscard]] bool WriteWholeContent(EncryptedFile& file, std::span<const std::uint8_t> content);

// Reads the stored content digest and the content into memory; Good with the
// content when the digests agree, otherwise ContentTampered and an empty block.
// A content that cannot be read whole counts as empty.
[[nodiscard]] PayloadCheck ReadWholeContent(EncryptedFile& file, ByteBlock& content);

}  // namespace zorvanel
