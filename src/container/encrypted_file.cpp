#include "container/encrypted_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "container/little_endian.h"
#include "platform/read_until_full.h"

namespace zorvanel {
namespace {

// Writes through a cipher encipher into a scratch buffer of this size, piece
// by piece (the cipher copies as it goes), so the caller's bytes stay
// untouched without a second copy of a whole content.
constexpr std::size_t kScratchSize = std::size_t{1} << 20;

constexpr std::size_t kInt32Size = 4;

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A failed record operation leaves the position where it began.
bool FailAt(EncryptedFile& file, std::int64_t start) {
  (void)file.Seek(start, Origin::Begin);
  return false;
}

// Reads until buffer is full or the file ends; nothing on a failure.
std::optional<std::size_t> ReadFully(EncryptedFile& file, std::span<std::uint8_t> buffer) {
  return ReadUntilFull(buffer, [&](std::span<std::uint8_t> into) { return file.Read(into); });
}

std::optional<std::int64_t> BytesLeft(EncryptedFile& file) {
  const std::optional<std::int64_t> size = file.Size();
  const std::optional<std::int64_t> position = file.GetPosition();
  if (!size || !position) return std::nullopt;
  return std::max<std::int64_t>(*size - *position, 0);
}

// Where a text read by ReadText ends: the length of the text and, when a
// terminator was met, its offset.
struct TextEnd {
  std::size_t length;
  std::optional<std::size_t> terminator;
};

constexpr bool IsTerminator(std::uint8_t byte) { return byte == 0x00 || byte == 0x1A; }
constexpr bool IsLeadByte(std::uint8_t byte) { return byte >= 0x80; }

// A lead byte takes the next byte with it whatever it is, unless that byte is
// 0x00: then the character is cut off and the 0x00 is the terminator.
TextEnd ScanText(std::span<const std::uint8_t> bytes) {
  std::size_t k = 0;
  while (k < bytes.size()) {
    const std::uint8_t byte = bytes[k];
    if (IsTerminator(byte)) return {k, k};
    if (!IsLeadByte(byte) || k + 1 == bytes.size()) {
      ++k;
    } else if (bytes[k + 1] == 0x00) {
      return {k, k + 1};
    } else {
      k += 2;
    }
  }
  return {bytes.size(), std::nullopt};
}

}  // namespace

EncryptedFile::EncryptedFile(std::unique_ptr<File> file, std::string_view password,
                             std::int32_t plainPrefix)
    : file_(std::move(file)) {
  if (password.empty()) return;
  cipher_ = std::make_unique<PageCipher>(BytesOf(password), plainPrefix);
  cursor_ = std::make_unique<PageCursor>(*cipher_);
}

EncryptedFile::~EncryptedFile() = default;

std::unique_ptr<EncryptedFile> EncryptedFile::Adopt(std::unique_ptr<File> file, std::string_view password,
                                                    std::int32_t plainPrefix) {
  if (file == nullptr) return nullptr;
  return std::unique_ptr<EncryptedFile>(new EncryptedFile(std::move(file), password, plainPrefix));
}

std::optional<std::size_t> EncryptedFile::ReadStored(std::span<std::uint8_t> buffer) {
  if (!file_) return std::nullopt;
  return file_->Read(buffer);
}

std::optional<std::size_t> EncryptedFile::Read(std::span<std::uint8_t> buffer) {
  if (!file_) return std::nullopt;
  // The cipher needs to know where the bytes lie.
  const std::optional<std::int64_t> position = file_->Position();
  if (!position) return std::nullopt;
  const std::optional<std::size_t> count = file_->Read(buffer);
  if (count && *count > 0 && cursor_) cursor_->Transform(*position, buffer.first(*count));
  return count;
}

bool EncryptedFile::WriteStored(std::span<const std::uint8_t> bytes) { return file_ && file_->Write(bytes); }

bool EncryptedFile::Write(std::span<const std::uint8_t> bytes) {
  if (!file_) return false;
  if (!cursor_ || bytes.empty()) return file_->Write(bytes);

  const std::size_t scratchSize = std::min(bytes.size(), kScratchSize);
  const std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[scratchSize]);
  if (!scratch) return false;
  const std::optional<std::int64_t> start = file_->Position();
  if (!start) return false;
  std::int64_t position = *start;
  while (!bytes.empty()) {
    const std::span<std::uint8_t> piece(scratch.get(), std::min(bytes.size(), scratchSize));
    cursor_->Transform(position, bytes.first(piece.size()), piece);
    if (!file_->Write(piece)) return false;
    position += static_cast<std::int64_t>(piece.size());
    bytes = bytes.subspan(piece.size());
  }
  return true;
}

std::optional<std::int64_t> EncryptedFile::GetPosition() const {
  if (!file_) return std::nullopt;
  return file_->Position();
}

bool EncryptedFile::Seek(std::int64_t offset, Origin origin) {
  return file_ && file_->Seek(offset, origin);
}

std::optional<std::int64_t> EncryptedFile::Size() {
  if (!file_) return std::nullopt;
  return file_->Size();
}

bool EncryptedFile::Close() {
  if (!file_) return false;
  const bool closed = file_->Close();
  file_.reset();
  cursor_.reset();
  cipher_.reset();
  return closed;
}

const PageCipher* EncryptedFile::cipher() const { return cipher_.get(); }

bool WriteInt32(EncryptedFile& file, std::int32_t value) {
  if (!file.IsOpen()) return false;
  const std::optional<std::int64_t> start = file.GetPosition();
  if (!start) return false;
  std::array<std::uint8_t, kInt32Size> bytes;
  EncodeFixed32(bytes.data(), static_cast<std::uint32_t>(value));
  return file.Write(bytes) || FailAt(file, *start);
}

bool WriteText(EncryptedFile& file, std::string_view text) {
  if (!file.IsOpen()) return false;
  if (text.empty()) return true;
  const std::optional<std::int64_t> start = file.GetPosition();
  if (!start) return false;
  return file.Write(BytesOf(text)) || FailAt(file, *start);
}

// The length word and the bytes go out as two writes: joining them would cost
// a copy of the whole block, and the bytes on disk are the same.
bool WriteBlock(EncryptedFile& file, std::span<const std::uint8_t> block) {
  if (!file.IsOpen()) return false;
  if (block.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  const std::optional<std::int64_t> start = file.GetPosition();
  if (!start) return false;
  std::array<std::uint8_t, kInt32Size> length;
  EncodeFixed32(length.data(), static_cast<std::uint32_t>(block.size()));
  return (file.Write(length) && file.Write(block)) || FailAt(file, *start);
}

bool ReadInt32(EncryptedFile& file, std::int32_t& destination) {
  if (!file.IsOpen()) return false;
  const std::optional<std::int64_t> start = file.GetPosition();
  if (!start) return false;
  std::array<std::uint8_t, kInt32Size> bytes;
  const std::optional<std::size_t> count = ReadFully(file, bytes);
  if (count != kInt32Size) return FailAt(file, *start);
  destination = static_cast<std::int32_t>(DecodeFixed32(bytes.data()));
  return true;
}

std::string ReadText(EncryptedFile& file, std::int32_t count) {
  if (!file.IsOpen() || count <= 0) return {};
  const std::optional<std::int64_t> start = file.GetPosition();
  if (!start) return {};
  const std::optional<std::int64_t> left = BytesLeft(file);
  std::string text;
  std::optional<std::size_t> read;
  if (left) {
    // Never more than the file still holds, so a large count costs nothing.
    try {
      text.resize(static_cast<std::size_t>(std::min<std::int64_t>(count, *left)));
      read = ReadFully(file, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
    } catch (const std::bad_alloc&) {
      read.reset();
    }
  }
  if (!read) {
    (void)file.Seek(0, Origin::End);
    return {};
  }
  text.resize(*read);
  const TextEnd end = ScanText(BytesOf(text));
  if (end.terminator) (void)file.Seek(*start + static_cast<std::int64_t>(*end.terminator), Origin::Begin);
  text.resize(end.length);
  return text;
}

std::string TextOf(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), ScanText(bytes).length);
}

bool ReadBlock(EncryptedFile& file, ByteBlock& destination) {
  ByteBlock().swap(destination);
  if (!file.IsOpen()) return false;
  const std::optional<std::int64_t> start = file.GetPosition();
  if (!start) return false;
  std::int32_t length = 0;
  if (!ReadInt32(file, length) || length < 0) return FailAt(file, *start);
  const std::optional<std::int64_t> left = BytesLeft(file);
  if (!left || length > *left) return FailAt(file, *start);
  ByteBlock block;
  try {
    block.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return FailAt(file, *start);
  }
  if (ReadFully(file, block) != block.size()) return FailAt(file, *start);
  destination.swap(block);
  return true;
}

}  // namespace zorvanel
