/*
 * Implements RC4's key schedule and output steps on an Rc4State holding the permutation and both
 * indices. Discard and Xor load i and j into locals, step, and store them back, so output taken
 * over any number of calls continues one stream.
 */
#include "container/rc4.h"

#include <utility>

namespace zorvanel {
namespace {

constexpr std::size_t kScheduleRounds = 256;

// The permutation every key schedule starts from: S[k] = k.
constexpr std::array<std::uint8_t, 256> MakeIdentityPermutation() {
  std::array<std::uint8_t, 256> identity{};
  for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<std::uint8_t>(k);
  return identity;
}

constexpr std::array<std::uint8_t, 256> kIdentityPermutation = MakeIdentityPermutation();

// One output step; i and j live in registers of the caller's loop.
inline std::uint8_t NextOutput(std::array<std::uint8_t, 256>& s, std::uint8_t& i, std::uint8_t& j) {
  // The uint8_t casts wrap both indices mod 256, as RC4's arithmetic needs.
  i = static_cast<std::uint8_t>(i + 1);
  const std::uint8_t si = s[i];
  j = static_cast<std::uint8_t>(j + si);
  const std::uint8_t sj = s[j];
  s[i] = sj;
  s[j] = si;
  return s[static_cast<std::uint8_t>(si + sj)];
}

}  // namespace

void Rc4KeySchedule(std::span<const std::uint8_t> key, Rc4State& state) {
  state.permutation = kIdentityPermutation;
  state.i = 0;
  state.j = 0;
  // An empty key has no byte to cycle through, so the identity permutation is kept.
  if (key.empty()) return;

  auto& s = state.permutation;
  std::uint8_t j = 0;
  std::size_t keyIndex = 0;
  for (std::size_t n = 0; n < kScheduleRounds; ++n) {
    // j wraps mod 256 through uint8_t; the key index restarts at 0, so a short key repeats across
    // the 256 rounds and key bytes past 256 are never read.
    j = static_cast<std::uint8_t>(j + s[n] + key[keyIndex]);
    std::swap(s[n], s[j]);
    if (++keyIndex == key.size()) keyIndex = 0;
  }
}

void Rc4Discard(std::int64_t count, Rc4State& state) {
  std::uint8_t i = state.i;
  std::uint8_t j = state.j;
  for (std::int64_t step = 0; step < count; ++step) (void)NextOutput(state.permutation, i, j);
  state.i = i;
  state.j = j;
}

void Rc4Xor(std::span<std::uint8_t> buffer, Rc4State& state) {
  std::uint8_t i = state.i;
  std::uint8_t j = state.j;
  for (std::uint8_t& byte : buffer) byte ^= NextOutput(state.permutation, i, j);
  state.i = i;
  state.j = j;
}

}  // namespace zorvanel
