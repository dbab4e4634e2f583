// Throughput of the engine's inner loops: our MD5 against OpenSSL's, the page
// cipher whole and per page, the lock-step page lanes, and the page-word cursor.
// Run: build-release/bench/zorvanel_micro [--benchmark_filter=Md5]
//      build-release/bench/zorvanel_micro --page-lanes   (the formulation this machine chooses)

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "container/md5.h"
#include "container/page_cipher.h"
#include "container/page_lanes.h"
#include "container/page_lanes_choice.h"
#include "container/rc4.h"

namespace zorvanel {
namespace {

std::vector<std::uint8_t> FilledBuffer(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t value = 2463534242u;
  for (auto& byte : bytes) {
    value ^= value << 13;
    value ^= value >> 17;
    value ^= value << 5;
    byte = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

std::span<const std::uint8_t> Password() {
  static constexpr std::string_view kPassword = "benchmark password";
  return {reinterpret_cast<const std::uint8_t*>(kPassword.data()), kPassword.size()};
}

void SetBytes(benchmark::State& state, std::size_t bytesPerIteration) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytesPerIteration));
}

void Md5Ours(benchmark::State& state) {
  const auto bytes = FilledBuffer(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Md5Of(bytes));
  SetBytes(state, bytes.size());
}
BENCHMARK(Md5Ours)->Arg(64 << 10)->Arg(1 << 20);

void Md5OpenSsl(benchmark::State& state) {
  const auto bytes = FilledBuffer(static_cast<std::size_t>(state.range(0)));
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digestLength = 0;
  for (auto _ : state) {
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    EVP_DigestUpdate(context, bytes.data(), bytes.size());
    EVP_DigestFinal_ex(context, digest, &digestLength);
    benchmark::DoNotOptimize(digest);
  }
  EVP_MD_CTX_free(context);
  SetBytes(state, bytes.size());
}
BENCHMARK(Md5OpenSsl)->Arg(64 << 10)->Arg(1 << 20);

// The textbook single-state RC4 loop, the baseline the lanes are measured against.
void Rc4XorOneState(benchmark::State& state) {
  auto bytes = FilledBuffer(1 << 20);
  Rc4State rc4;
  Rc4KeySchedule(Password(), rc4);
  for (auto _ : state) {
    Rc4Xor(bytes, rc4);
    benchmark::ClobberMemory();
  }
  SetBytes(state, bytes.size());
}
BENCHMARK(Rc4XorOneState);

// One page on its own, at page 0 so no page words need skipping: key schedule,
// 36 discarded steps and 4096 output steps.
void PageCipherOnePage(benchmark::State& state) {
  const PageCipher cipher(Password(), 0);
  auto page = FilledBuffer(static_cast<std::size_t>(kPageSize));
  for (auto _ : state) {
    cipher.Transform(0, page);
    benchmark::ClobberMemory();
  }
  SetBytes(state, page.size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PageCipherOnePage);

// A chunk of pages as the streaming engine sees it: consecutive chunks, each
// continuing where the last ended, through one cursor.
void PageCursorChunks(benchmark::State& state) {
  const PageCipher cipher(Password(), 4);
  PageCursor cursor(cipher);
  auto chunk = FilledBuffer(static_cast<std::size_t>(state.range(0)));
  std::int64_t position = 0;
  for (auto _ : state) {
    cursor.Transform(position, chunk);
    position += static_cast<std::int64_t>(chunk.size());
    if (position > (1ll << 30)) position = 0;
    benchmark::ClobberMemory();
  }
  SetBytes(state, chunk.size());
  state.SetItemsProcessed(state.iterations() * state.range(0) / kPageSize);
}
BENCHMARK(PageCursorChunks)->Arg(1 << 20);

// Each formulation of the lanes alone over 1 MiB, page words given: the
// cipher's work without the cursor. Registered by name, one per formulation.
void PageLanesWholePages(benchmark::State& state, const PageLanesFormulation* formulation) {
  const PageCipher cipher(Password(), 0);
  auto chunk = FilledBuffer(1 << 20);
  std::vector<std::uint32_t> words(chunk.size() / kPageSize);
  PageCursor cursor(cipher);
  for (std::size_t page = 0; page < words.size(); ++page) words[page] = cursor.PageWord(page);
  for (auto _ : state) {
    formulation->xorPageKeystream(cipher.digest(), 0, words, chunk, chunk);
    benchmark::ClobberMemory();
  }
  SetBytes(state, chunk.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}

void RegisterPageLanesBenchmarks() {
  for (const PageLanesFormulation& formulation : PageLanesFormulations()) {
    const std::string name = "PageLanes/" + std::string(formulation.name);
    benchmark::RegisterBenchmark(name.c_str(), PageLanesWholePages, &formulation);
  }
}

// Choosing a formulation, once, the way the program does it.
void ChoosePageLanes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(TimePageLanesFormulations());
}
BENCHMARK(ChoosePageLanes)->Unit(benchmark::kMicrosecond);

// Page words drawn in order, one per page, as a sequential walk needs them.
void PageCursorWords(benchmark::State& state) {
  const PageCipher cipher(Password(), 4);
  PageCursor cursor(cipher);
  std::int64_t page = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cursor.PageWord(page));
    if (++page == (1 << 19)) page = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PageCursorWords);

// The hidden mode behind --page-lanes: what this process chose and why, as
// the program would choose on this machine.
int PrintPageLanesChoice() {
  const PageLanesChoice& choice = ChosenPageLanes();
  const std::vector<PageLanesTiming> timings = choice.named ? TimePageLanesFormulations() : choice.timings;
  std::printf("page cipher formulations, timed on the choosing sample (best of its rounds):\n");
  for (const PageLanesTiming& timing : timings) {
    const char* mark = timing.formulation == choice.formulation ? "  <- chosen" : "";
    if (std::isinf(timing.nanosecondsPerByte)) {
      std::printf("  %-12s  interrupted%s\n", std::string(timing.formulation->name).c_str(), mark);
    } else {
      std::printf("  %-12s %7.0f MB/s%s\n", std::string(timing.formulation->name).c_str(),
                  1e3 / timing.nanosecondsPerByte, mark);
    }
  }
  if (choice.named) {
    std::printf("chosen by %s: %s\n", kPageLanesVariable, std::string(choice.formulation->name).c_str());
  } else {
    if (!choice.ignoredName.empty()) {
      std::printf("%s=%s names no formulation; ignored\n", kPageLanesVariable, choice.ignoredName.c_str());
    }
    std::printf("chosen by measuring: %s; choosing took %.1f us\n", std::string(choice.formulation->name).c_str(),
                std::chrono::duration<double, std::micro>(choice.cost).count());
  }
  return 0;
}

}  // namespace
}  // namespace zorvanel

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--page-lanes") return zorvanel::PrintPageLanesChoice();
  zorvanel::RegisterPageLanesBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
