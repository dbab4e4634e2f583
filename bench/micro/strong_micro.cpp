// The strong format's cipher per chunk size: libsodium's secretstream
// (XChaCha20-Poly1305) sealing 1 MiB as chunks of 4 KiB to 1 MiB, and the
// BLAKE2b hash the read-back checks take. The format's chunk of 64 KiB was
// chosen from these rows: larger chunks gain nothing measurable.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstdint>
#include <vector>

namespace zorvanel {
namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

void SecretstreamChunks(benchmark::State& state) {
  if (sodium_init() < 0) {
    state.SkipWithError("sodium_init failed");
    return;
  }
  const auto chunkBytes = static_cast<std::size_t>(state.range(0));
  std::vector<unsigned char> plain(kBlockBytes, 0x5a);
  std::vector<unsigned char> sealed(chunkBytes + crypto_secretstream_xchacha20poly1305_ABYTES);
  unsigned char key[crypto_secretstream_xchacha20poly1305_KEYBYTES];
  unsigned char header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
  crypto_secretstream_xchacha20poly1305_keygen(key);
  crypto_secretstream_xchacha20poly1305_state stream;
  crypto_secretstream_xchacha20poly1305_init_push(&stream, header, key);
  for (auto _ : state) {
    for (std::size_t at = 0; at < kBlockBytes; at += chunkBytes) {
      crypto_secretstream_xchacha20poly1305_push(&stream, sealed.data(), nullptr, plain.data() + at, chunkBytes,
                                                 nullptr, 0, crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    }
    benchmark::DoNotOptimize(sealed.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlockBytes));
}
BENCHMARK(SecretstreamChunks)->RangeMultiplier(4)->Range(4 << 10, 1 << 20);

void Blake2bHash(benchmark::State& state) {
  if (sodium_init() < 0) {
    state.SkipWithError("sodium_init failed");
    return;
  }
  std::vector<unsigned char> bytes(kBlockBytes, 0x5a);
  unsigned char hash[32];
  for (auto _ : state) {
    crypto_generichash(hash, sizeof hash, bytes.data(), bytes.size(), nullptr, 0);
    benchmark::DoNotOptimize(hash);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBlockBytes));
}
BENCHMARK(Blake2bHash);

}  // namespace
}  // namespace zorvanel
