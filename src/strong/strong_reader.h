// StrongReader: opens a strong file in three steps, like the compatible
// format's reader: the header (marker, version, cost; no key needed), the
// key check (one derivation, or the cached key), then the content, each
// chunk authenticated before any of its bytes reach the sink.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "payload/payload_reader.h"
#include "payload/progress.h"
#include "platform/files.h"
#include "strong/derived_key.h"
#include "strong/key_cache.h"
#include "strong/strong_layout.h"

namespace zorvanel {

enum class StrongCheck {
  Good,
  NotStrong,      // not this format (or shorter than its marker)
  NewerVersion,   // made by a newer build: version or key derivation unknown
  CostRefused,    // passes or memory outside what a reader takes
  WrongPassword,  // the key check differs (a changed salt or check looks the same)
  Damaged,        // cut in the header, a bad stream header, a chunk that fails, no final tag, bytes after it
  NoMemory,       // the key derivation's memory could not be had
  Stopped,        // the progress listener asked to stop
};

class StrongReader {
 public:
  // REQUIRES: file at position 0.
  explicit StrongReader(File& file) : file_(file) {}

  // Reads and judges the header.
  [[nodiscard]] StrongCheck ReadHeader();
  // REQUIRES: ReadHeader gave Good. Derives (or finds) the key and compares the check.
  [[nodiscard]] StrongCheck CheckPassword(std::string_view password, DerivationListener* listener);
  // REQUIRES: CheckPassword gave Good. Streams the content into sink, each
  // chunk only once authenticated; Good once the final chunk came and the
  // file ended right after it. The sink refusing bytes gives Damaged; the
  // caller asks its sink why.
  [[nodiscard]] StrongCheck ReadContent(ContentSink& sink, ProgressListener* progress);

  [[nodiscard]] const StrongHeader& header() const { return header_; }
  // Before ReadContent: have it take the content's hash as well (it costs
  // about as much as the cipher, so only the read-back checks ask for it).
  void HashContent() { hashContent_ = true; }
  // After Good from ReadContent, when asked for: the BLAKE2b-256 hash of the content.
  [[nodiscard]] const std::array<std::uint8_t, 32>& contentHash() const { return contentHash_; }

 private:
  File& file_;
  StrongHeader header_;
  std::array<std::uint8_t, kStrongHeaderBytes> headerBytes_{};
  std::shared_ptr<const DerivedKey> key_;
  bool hashContent_ = false;
  std::array<std::uint8_t, 32> contentHash_{};
};

}  // namespace zorvanel
