// PayloadReader: reads and checks an encrypted file in three stages, each
// giving a PayloadCheck; the caller stops at the first result that is not Good.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "container/encrypted_file.h"
#include "payload/payload_layout.h"
#include "payload/progress.h"

namespace zorvanel {

// Stopped: the progress listener asked to stop while the content was read;
// nothing was judged.
enum class PayloadCheck { Good, NotEncrypted, WrongPassword, ContentTampered, Stopped };

// Receives the content as it is read, in order, in bounded chunks. Accept may
// run on a helper thread of the reader, one call at a time; Restart runs on
// the caller's thread.
class ContentSink {
 public:
  virtual ~ContentSink() = default;
  // False stops the read; the sink remembers why.
  [[nodiscard]] virtual bool Accept(std::span<const std::uint8_t> bytes) = 0;
  // Forget everything accepted so far: the content turned out to be empty.
  [[nodiscard]] virtual bool Restart() = 0;
};

class PayloadReader {
 public:
  // REQUIRES: file at position 0, opened with the password and plain prefix 4.
  explicit PayloadReader(EncryptedFile& file) : file_(file) {}

  [[nodiscard]] PayloadCheck readMagic();
  // Compares the stored digest with the DigestText of the password's bytes.
  [[nodiscard]] PayloadCheck checkPassword(std::string_view password);
  // readMagic then checkPassword, with every byte before the content taken
  // in one read instead of a read for each field; a file too short to hold
  // them all is read field by field, as those two do. Only readContent may
  // follow: the file then stands at the content, not after the password.
  [[nodiscard]] PayloadCheck readHeader(std::string_view password);

  // Reads the stored content digest and streams the content through sink; Good
  // when the digests agree. On Good the sink holds exactly the content. A
  // content that cannot be read whole counts as empty. When the sink refuses bytes,
  // the result is ContentTampered and the caller asks its sink why.
  [[nodiscard]] PayloadCheck readContent(ContentSink& sink, ProgressListener* progress);

  // The same for a file whose size shows only at its end (a stream): the
  // content is read as far as it goes, and one cut short counts as empty, as
  // readContent counts a content longer than the file.
  [[nodiscard]] PayloadCheck readStreamedContent(ContentSink& sink, ProgressListener* progress);

  // The content digest readContent found stored; after Good, the digest of
  // the content.
  [[nodiscard]] const std::string& storedDigest() const { return storedDigest_; }

 private:
  // The field at position of the header, of count bytes.
  [[nodiscard]] std::span<const std::uint8_t> field(std::int64_t position, std::size_t count) const;
  [[nodiscard]] PayloadCheck readContentOf(ContentSink& sink, ProgressListener* progress, bool sizeKnown);

  EncryptedFile& file_;
  std::string storedDigest_;
  // Every byte before the content, deciphered, when readHeader found them
  // all: readContent takes its two fields from here.
  std::optional<std::array<std::uint8_t, kContentPosition>> header_;
};

}  // namespace zorvanel
