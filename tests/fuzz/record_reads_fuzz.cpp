// Fuzz target: a sequence of ReadInt32 / ReadText / ReadBlock / Seek / Read,
// chosen by the input, over a file made of the input's remaining bytes. Each
// result and each position is compared with a model of the record rules kept
// over the file's plain bytes; a stored block length may never cost more
// memory than the bytes left in the file.
//
// Input: flags, an operation count k, k operations of two bytes (kind and
// argument), then the file's bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/reference_payload.h"
#include "allocation_watch.h"
#include "container/encrypted_file.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "support/memory_files.h"

namespace {

using zorvanel::ByteBlock;
using zorvanel::EncryptedFile;
using Bytes = std::vector<std::uint8_t>;

// Fixed buffers of the record operations themselves; a block's bytes must fit
// in what the file still holds.
constexpr std::size_t kAllocationSlack = std::size_t{64} << 10;
// (flags >> 1) % 4 picks one of these; flags 0x05 gives index 2, prefix 1.
constexpr std::array<std::int32_t, 4> kPlainPrefixes{0, 4, 1, 4097};
// The count byte is taken modulo 49, so 0 to 48 operations run.
constexpr int kMaxOperations = 48;

// Expected reader state: the plain content read whole through a second open, and the position the
// reader should be at.
struct Model {
  Bytes plain;
  std::int64_t position = 0;

  // A position beyond the plain bytes counts as nothing left.
  [[nodiscard]] std::int64_t left() const {
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(plain.size()) - position);
  }
  // Little-endian: bytes 01 00 00 00 starting at that offset give 1; four bytes must exist from
  // there.
  [[nodiscard]] std::int32_t Int32At(std::int64_t at) const {
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index) value = (value << 8) | plain[at + index];
    return static_cast<std::int32_t>(value);
  }
};

Bytes ReadAllPlain(EncryptedFile& file) {
  Bytes plain;
  std::array<std::uint8_t, 997> chunk{};
  for (;;) {
    const auto count = file.Read(chunk);
    FUZZ_CHECK(count.has_value());
    if (*count == 0) return plain;
    plain.insert(plain.end(), chunk.begin(), chunk.begin() + *count);
  }
}

// The sentinel shows whether a short read wrote value; it must not.
void CheckReadInt32(EncryptedFile& file, Model& model) {
  constexpr std::int32_t kUntouched = -123456789;
  std::int32_t value = kUntouched;
  const bool read = zorvanel::ReadInt32(file, value);
  if (model.left() >= 4) {
    FUZZ_CHECK(read);
    FUZZ_CHECK(value == model.Int32At(model.position));
    model.position += 4;
  } else {
    FUZZ_CHECK(!read);
    FUZZ_CHECK(value == kUntouched);
  }
}

void CheckReadBlock(EncryptedFile& file, Model& model) {
  // Starts non-empty so that a refused block is seen to be cleared.
  ByteBlock block{1, 2, 3};
  bool read;
  {
    // Only the ReadBlock call is watched; its allocations stay within the bytes left plus 64 KiB,
    // whatever length is stored.
    zorvanel::fuzzing::AllocationWatch watch;
    read = zorvanel::ReadBlock(file, block);
    FUZZ_CHECK(watch.largest() <= static_cast<std::size_t>(model.left()) + kAllocationSlack);
  }
  // A block is accepted only when a length word is present, non-negative and no larger than what
  // follows it; with 10 bytes left, length 6 fits and 7 does not.
  const std::int64_t length = model.left() >= 4 ? model.Int32At(model.position) : -1;
  if (length >= 0 && length <= model.left() - 4) {
    FUZZ_CHECK(read);
    const auto begin = model.plain.begin() + model.position + 4;
    FUZZ_CHECK(block == Bytes(begin, begin + length));
    model.position += 4 + length;
  } else {
    FUZZ_CHECK(!read);
    FUZZ_CHECK(block.empty());
  }
}

// Walks at most count bytes: a 0x00 or 0x1A byte ends the text unconsumed, a byte of 0x80 or more
// takes the next one with it, and such a pair with a zero second byte ends the text after its lead
// byte.
void CheckReadText(EncryptedFile& file, Model& model, std::int32_t count) {
  const std::string text = zorvanel::ReadText(file, count);
  // Counts of zero or below, which arguments up to 16 give, return empty text and leave the
  // position where it was.
  if (count <= 0) {
    FUZZ_CHECK(text.empty());
    return;
  }
  const auto available = static_cast<std::size_t>(std::min<std::int64_t>(count, model.left()));
  const auto begin = model.plain.begin() + std::min<std::int64_t>(model.position, model.plain.size());
  const std::string read(begin, begin + available);
  std::size_t index = 0;
  while (index < available) {
    const auto byte = static_cast<std::uint8_t>(read[index]);
    if (byte == 0x00 || byte == 0x1A) {
      FUZZ_CHECK(text == read.substr(0, index));
      model.position += index;
      return;
    }
    if (byte < 0x80) {
      ++index;
    } else if (index + 1 == available) {
      // A lead byte read last: keeping or dropping it are both fine.
      FUZZ_CHECK(text == read || text == read.substr(0, index));
      // The reader may stop after all available bytes or, having dropped the lead byte, one
      // before; the model takes the file's position.
      const auto after = model.position + static_cast<std::int64_t>(available);
      const std::optional<std::int64_t> position = file.GetPosition();
      FUZZ_CHECK(position == after || (text != read && position == after - 1));
      model.position = position.value_or(-1);
      return;
    } else if (read[index + 1] == '\0') {
      FUZZ_CHECK(text == read.substr(0, index));
      model.position += index + 1;
      return;
    } else {
      index += 2;
    }
  }
  // No terminator was met, so all available bytes come back; for example, count 20 with 5 bytes
  // left gives those 5.
  FUZZ_CHECK(text == read);
  model.position += available;
}

// Read may return fewer bytes than asked, but at least one while any are left, and they are
// exactly the model's bytes.
void CheckRead(EncryptedFile& file, Model& model, std::size_t count) {
  Bytes buffer(count);
  const auto read = file.Read(buffer);
  FUZZ_CHECK(read.has_value());
  const auto expected = static_cast<std::size_t>(std::min<std::int64_t>(count, model.left()));
  FUZZ_CHECK(*read <= expected);
  FUZZ_CHECK(*read > 0 || expected == 0);
  const auto begin = model.plain.begin() + std::min<std::int64_t>(model.position, model.plain.size());
  FUZZ_CHECK(Bytes(buffer.begin(), buffer.begin() + *read) == Bytes(begin, begin + *read));
  model.position += static_cast<std::int64_t>(*read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zorvanel::fuzzing::FuzzInput input(data, size);
  const std::uint8_t flags = input.TakeByte();
  const int operationCount = input.TakeByte() % (kMaxOperations + 1);
  std::vector<std::array<std::uint8_t, 2>> operations;
  for (int index = 0; index < operationCount; ++index) {
    const auto kind = input.TakeByte();
    operations.push_back({kind, input.TakeByte()});
  }
  // Bit 0 of flags chooses the fixed password or an empty one; with the empty one the plain bytes
  // equal the stored ones.
  const std::string password = (flags & 1) != 0 ? "zorvanel" : "";
  const std::int32_t plainPrefix = kPlainPrefixes[(flags >> 1) % kPlainPrefixes.size()];

  zorvanel::testing::MemoryFiles files;
  files.Put("file", input.TakeRest());
  // Two handles on the same bytes: reference is read once to build the model, and file takes the
  // operations.
  auto reference = OpenEncryptedFile(files, "file", zorvanel::OpenMode::ReadExisting,
                                       zorvanel::ShareMode::ReadWrite, password, plainPrefix);
  auto file = OpenEncryptedFile(files, "file", zorvanel::OpenMode::ReadExisting, zorvanel::ShareMode::ReadWrite,
                                  password, plainPrefix);
  FUZZ_CHECK(reference && file);
  Model model{ReadAllPlain(*reference), 0};
  FUZZ_CHECK(model.plain.size() == files.Find("file")->size());
  if (password.empty()) FUZZ_CHECK(model.plain == *files.Find("file"));

  for (const auto& [kind, argument] : operations) {
    // kind % 5 picks the operation; ReadText gets argument - 16, so -16 to 239.
    switch (kind % 5) {
      case 0: CheckReadInt32(*file, model); break;
      case 1: CheckReadText(*file, model, static_cast<std::int32_t>(argument) - 16); break;
      case 2: CheckReadBlock(*file, model); break;
      case 3:
        // The model follows a seek only when it succeeds; a refused seek must leave the position
        // as it was.
        if (file->Seek(argument, zorvanel::Origin::Begin)) model.position = argument;
        break;
      case 4: CheckRead(*file, model, argument); break;
    }
    FUZZ_CHECK(file->GetPosition() == model.position);
  }
  return 0;
}
