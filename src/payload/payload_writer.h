// PayloadWriter: writes the records of an encrypted file in their fixed order
// on an EncryptedFile just created with the password and a plain prefix of 4.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "container/encrypted_file.h"
#include "payload/progress.h"
#include "platform/files.h"

namespace zorvanel {

enum class StreamResult { Written, SourceReadFailed, TargetWriteFailed, TooLarge, Stopped };

class PayloadWriter {
 public:
  // REQUIRES: file at position 0, opened with the password and plain prefix 4.
  explicit PayloadWriter(EncryptedFile& file) : file_(file) {}

  // PayloadMagic then the password digest (positions 0-35).
  [[nodiscard]] bool writeHeader(std::string_view passwordDigest);

  // The whole payload of a source of known size: the same bytes as
  // writeHeader then streamContent. A content of at most one pipeline chunk
  // is read, digested and enciphered in memory and goes out with its header
  // in one write, its digest already in place; a larger one gets its header
  // in one write and streams as streamContent does. Across a folder of small
  // files that is one write a file instead of seven calls (four header
  // fields, the content, a seek back to the digest's place and its write).
  [[nodiscard]] StreamResult writePayload(std::string_view passwordDigest, File& source,
                                          ProgressListener* progress);

  // The content digest then the content block, streamed from source's current position to
  // its end in bounded chunks: the content digest's place is filled in once the
  // content has gone through (the cipher is keyed by position, so order of
  // writing does not change the bytes on disk). Refuses content of 2^31 bytes
  // or more before writing anything.
  [[nodiscard]] StreamResult streamContent(File& source, ProgressListener* progress);

  // The same for a source whose length is known only at its end (a pipe):
  // read until it ends, the length word filled in with the digest. Stops
  // with TooLarge as soon as the content passes the greatest length.
  [[nodiscard]] StreamResult streamUnsizedContent(File& source);

  // The DigestText of the content written, once a stream was Written.
  [[nodiscard]] const std::string& contentDigest() const { return contentDigest_; }

 private:
  // The content after the placeholder and the length were written at
  // digestPosition, its first byte going to contentPosition.
  [[nodiscard]] StreamResult streamAfterHeader(File& source, ProgressListener* progress, std::int64_t total,
                                               std::int64_t digestPosition, std::int64_t contentPosition);
  [[nodiscard]] StreamResult writeInOne(std::string_view passwordDigest, File& source, ProgressListener* progress,
                                        std::int64_t total);

  EncryptedFile& file_;
  std::string contentDigest_;
};

}  // namespace zorvanel
