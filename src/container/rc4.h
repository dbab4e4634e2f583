// Rc4: the published RC4 key schedule and output generator, unchanged.
// State is a small value; nothing is allocated.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zorvanel {

struct Rc4State {
  std::array<std::uint8_t, 256> permutation{};
  std::uint8_t i = 0;
  std::uint8_t j = 0;
};

// Sets state to RC4's key schedule of key (only the first 256 key bytes
// matter). An empty key leaves the identity permutation. i = j = 0 afterwards.
void Rc4KeySchedule(std::span<const std::uint8_t> key, Rc4State& state);

// Advances the state by count output steps, producing nothing. count <= 0: no-op.
void Rc4Discard(std::int64_t count, Rc4State& state);

// Advances the state by buffer.size() output steps, XOR-ing output byte k into buffer[k].
void Rc4Xor(std::span<std::uint8_t> buffer, Rc4State& state);

}  // namespace zorvanel
