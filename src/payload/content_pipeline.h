// ContentPipeline: moves a content of known length through a small ring of
// chunk buffers on two threads: the MD5 digest (one sequential chain, the
// slowest part) runs on the calling thread, the output on a helper thread,
// and both share the reading and the page cipher, page group by page group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "container/md5.h"
#include "container/page_cipher.h"
#include "payload/progress.h"

namespace zorvanel {

// The input and the output of the content. Every call for one stage comes in
// content order, one at a time: Digested on the caller's thread, Deliver on
// the helper thread, Read on either (never two at once, each call seeing
// what the one before did), or all on the caller's thread when the content
// is one chunk or no helper can be started.
class ContentStages {
 public:
  virtual ~ContentStages() = default;
  // Fills chunk with the next bytes of the input. Returns the count read (less
  // than chunk.size() only at the end of the input), nothing on a failure.
  [[nodiscard]] virtual std::optional<std::size_t> Read(std::span<std::uint8_t> chunk) = 0;
  // Passes a finished chunk on (to a file, or nowhere). It may run while the
  // digest reads the same bytes, so it must not change them. False stops the
  // pipeline.
  [[nodiscard]] virtual bool Deliver(std::span<const std::uint8_t> chunk) = 0;
  // Called after each chunk has been digested; done counts content bytes.
  virtual void Digested(std::int64_t done) = 0;
  // Asked after each chunk has been digested: true stops the pipeline.
  [[nodiscard]] virtual bool StopRequested() { return false; }
};

// The stages of a job: reads from one place, delivers to another, and tells
// a listener (if any) how far the digest has come through the content.
class StreamStages : public ContentStages {
 public:
  using Reader = std::function<std::optional<std::size_t>(std::span<std::uint8_t>)>;
  using Deliverer = std::function<bool(std::span<const std::uint8_t>)>;

  StreamStages(Reader read, Deliverer deliver, ProgressListener* progress, std::int64_t total)
      : read_(std::move(read)), deliver_(std::move(deliver)), progress_(progress), total_(total) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> chunk) override { return read_(chunk); }
  bool Deliver(std::span<const std::uint8_t> chunk) override { return deliver_(chunk); }
  void Digested(std::int64_t done) override {
    if (progress_ != nullptr) progress_->Advanced(done, total_);
  }
  bool StopRequested() override { return progress_ != nullptr && progress_->StopRequested(); }

 private:
  Reader read_;
  Deliverer deliver_;
  ProgressListener* progress_;
  std::int64_t total_;
};

enum class CipherDirection {
  Encipher,  // the digest is of the bytes read; they are enciphered, then delivered
  Decipher,  // the bytes read are deciphered, then digested and delivered
};

// Where the content lies in the encrypted file and the cipher that covers it;
// cipher may be null (an ordinary file: bytes pass unchanged).
struct ContentPlace {
  const PageCipher* cipher;
  std::int64_t position;  // file position of the first content byte, at least 0
  std::int64_t length;
};

enum class PipelineResult {
  Done,           // every byte read, digested, transformed and delivered
  ReadFailed,     // a read failed, the input ended early, or no memory for the buffers
  DeliverFailed,  // Deliver returned false
  Stopped,        // StopRequested returned true
};

// Chunks end at multiples of this many bytes of file position, so every
// chunk but the first starts on a page boundary.
inline constexpr std::int64_t kContentChunkSize = std::int64_t{1} << 20;
// Chunks in flight at once: reading runs at most this far ahead of the
// digest and the output. Enough that neither thread waits for the other
// while one of them is held up by the kernel, few enough to keep memory small.
inline constexpr std::int64_t kContentChunksInFlight = 8;

// The most memory RunContentPipeline takes for a content of this many bytes,
// wherever it lies in its file: the ring of chunk buffers it sizes for the
// content, and the few small buffers beside it. A run over many files keeps
// the files it works on at once under one budget by it.
[[nodiscard]] std::int64_t ContentMemory(std::int64_t contentBytes);

// Runs the stages over the content and feeds digest with its plain bytes.
// On Done, digest has seen the whole content and every chunk was delivered
// transformed with the cipher by its file position. On a failure or a stop
// nothing more is read or delivered once it is seen.
[[nodiscard]] PipelineResult RunContentPipeline(ContentStages& stages, CipherDirection direction,
                                                const ContentPlace& place, Md5& digest);

}  // namespace zorvanel
