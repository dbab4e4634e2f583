#include "container/page_lanes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zorvanel {
namespace {

constexpr std::size_t kPageBytes = static_cast<std::size_t>(kPageSize);
constexpr std::size_t kScheduleRounds = 256;
// Keystream bytes are gathered into one 64-bit word per lane, so the content
// is loaded and stored eight bytes at a time instead of byte by byte.
constexpr std::size_t kWordBytes = 8;

// Cell is the type of one permutation entry: std::uint8_t keeps a state in
// 256 bytes, std::uint32_t spares the processor byte loads and stores.
template <typename Cell>
using Permutation = std::array<Cell, 256>;

template <typename Cell>
constexpr Permutation<Cell> MakeIdentity() {
  Permutation<Cell> identity{};
  for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<Cell>(k);
  return identity;
}

template <typename Cell>
constexpr Permutation<Cell> kIdentity = MakeIdentity<Cell>();

// One RC4 output step; i is shared by all lanes (they step together).
template <typename Cell>
inline std::uint32_t OutputStep(Permutation<Cell>& s, std::uint32_t i, std::uint32_t& j) {
  const std::uint32_t si = s[i];
  j = (j + si) & 0xFF;
  const std::uint32_t sj = s[j];
  s[i] = static_cast<Cell>(sj);
  s[j] = static_cast<Cell>(si);
  return s[(si + sj) & 0xFF];
}

// Runs body(lane) for every lane, unrolled: each lane's j must live in a
// register, and a loop over lanes that the compiler keeps as a loop puts the
// indices in memory and serialises the lanes again.
#define ZORVANEL_FOR_EACH_LANE(lane) _Pragma("GCC unroll 16") for (int lane = 0; lane < N; ++lane)

// The lanes' working states: N pages keyed and stepped together. i and j are
// copied into locals around every loop so they stay in registers.
template <int N, typename Cell>
struct Lanes {
  std::array<Permutation<Cell>, N> s;
  std::array<std::uint32_t, N> j{};
  std::uint32_t i = 0;

  explicit Lanes(const PageKey* keys) {
    for (auto& permutation : s) permutation = kIdentity<Cell>;
    std::array<std::uint32_t, N> jj{};
    std::size_t keyIndex = 0;
    for (std::size_t n = 0; n < kScheduleRounds; ++n) {
      ZORVANEL_FOR_EACH_LANE(lane) {
        const Cell sn = s[lane][n];
        jj[lane] = (jj[lane] + sn + keys[lane][keyIndex]) & 0xFF;
        s[lane][n] = s[lane][jj[lane]];
        s[lane][jj[lane]] = sn;
      }
      if (++keyIndex == kPageKeySize) keyIndex = 0;
    }
  }

  void Discard(std::size_t count) {
    std::uint32_t ii = i;
    std::array<std::uint32_t, N> jj = j;
    for (std::size_t step = 0; step < count; ++step) {
      ii = (ii + 1) & 0xFF;
      ZORVANEL_FOR_EACH_LANE(lane) (void)OutputStep(s[lane], ii, jj[lane]);
    }
    i = ii;
    j = jj;
  }

  // XORs the next length keystream bytes of each lane; lane k reads
  // source + k * kPageBytes and writes bytes + k * kPageBytes.
  void Xor(const std::uint8_t* source, std::uint8_t* bytes, std::size_t length) {
    std::uint32_t ii = i;
    std::array<std::uint32_t, N> jj = j;
    std::size_t done = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; done + kWordBytes <= length; done += kWordBytes) {
        std::array<std::uint64_t, N> keystream{};
        _Pragma("GCC unroll 8") for (std::size_t shift = 0; shift < 8 * kWordBytes; shift += 8) {
          ii = (ii + 1) & 0xFF;
          ZORVANEL_FOR_EACH_LANE(lane) {
            keystream[lane] |= static_cast<std::uint64_t>(OutputStep(s[lane], ii, jj[lane])) << shift;
          }
        }
        ZORVANEL_FOR_EACH_LANE(lane) {
          std::uint64_t word;
          std::memcpy(&word, source + lane * kPageBytes + done, kWordBytes);
          word ^= keystream[lane];
          std::memcpy(bytes + lane * kPageBytes + done, &word, kWordBytes);
        }
      }
    }
    for (; done < length; ++done) {
      ii = (ii + 1) & 0xFF;
      ZORVANEL_FOR_EACH_LANE(lane) {
        const std::size_t at = lane * kPageBytes + done;
        bytes[at] = static_cast<std::uint8_t>(source[at] ^ OutputStep(s[lane], ii, jj[lane]));
      }
    }
    i = ii;
    j = jj;
  }
};

#undef ZORVANEL_FOR_EACH_LANE

// N pages that lie one after another, each from its offset to its end
// (offset > 0 or length < 4096 only where N is 1).
template <int N, typename Cell>
void XorPagesTogether(const PageKey* keys, std::size_t offset, std::size_t length, const std::uint8_t* source,
                      std::uint8_t* bytes) {
  Lanes<N, Cell> lanes(keys);
  lanes.Discard(static_cast<std::size_t>(kPageDiscard) + offset);
  lanes.Xor(source, bytes, length);
}

// count (1 to Most) whole pages stepped together.
template <int Most, typename Cell>
void XorWholePages(const PageKey* keys, int count, const std::uint8_t* source, std::uint8_t* bytes) {
  if constexpr (Most > 1) {
    if (count < Most) return XorWholePages<Most - 1, Cell>(keys, count, source, bytes);
  }
  XorPagesTogether<Most, Cell>(keys, 0, kPageBytes, source, bytes);
}

// The whole range: a page entered or left in the middle is stepped alone,
// whole pages N at a time (the last group may hold fewer).
template <int N, typename Cell>
void XorPageKeystreamIn(const KeyDigest& digest, std::int64_t position, std::span<const std::uint32_t> pageWords,
                        std::span<const std::uint8_t> source, std::span<std::uint8_t> bytes) {
  const std::int64_t firstPage = position / kPageSize;
  const auto offset = static_cast<std::size_t>(position % kPageSize);
  std::size_t done = 0;
  std::size_t word = 0;
  auto keyOf = [&](std::size_t index) {
    return MakePageKey(pageWords[index], digest, static_cast<std::uint32_t>(firstPage + index));
  };

  if (offset != 0 || bytes.size() < kPageBytes) {
    const std::size_t length = std::min(kPageBytes - offset, bytes.size());
    const PageKey key = keyOf(word++);
    XorPagesTogether<1, Cell>(&key, offset, length, source.data(), bytes.data());
    done = length;
  }
  std::array<PageKey, N> keys;
  while (bytes.size() - done >= kPageBytes) {
    const std::size_t wholePages = (bytes.size() - done) / kPageBytes;
    const int together = static_cast<int>(std::min<std::size_t>(wholePages, N));
    for (int lane = 0; lane < together; ++lane) keys[lane] = keyOf(word++);
    XorWholePages<N, Cell>(keys.data(), together, source.data() + done, bytes.data() + done);
    done += together * kPageBytes;
  }
  if (done < bytes.size()) {
    const PageKey key = keyOf(word);
    XorPagesTogether<1, Cell>(&key, 0, bytes.size() - done, source.data() + done, bytes.data() + done);
  }
}

template <int N, typename Cell>
void XorSample(std::span<std::uint8_t> pages, std::size_t length) {
  std::array<PageKey, N> keys{};
  for (int lane = 0; lane < N; ++lane) keys[lane][0] = static_cast<std::uint8_t>(lane + 1);
  XorPagesTogether<N, Cell>(keys.data(), 0, length, pages.data(), pages.data());
}

#define ZORVANEL_FORMULATION(name, lanes, Cell) \
  { name, lanes, &XorPageKeystreamIn<lanes, Cell>, &XorSample<lanes, Cell> }

constexpr PageLanesFormulation kFormulations[] = {
    ZORVANEL_FORMULATION("lanes1-u8", 1, std::uint8_t),
    ZORVANEL_FORMULATION("lanes1-u32", 1, std::uint32_t),
    ZORVANEL_FORMULATION("lanes2-u8", 2, std::uint8_t),
    ZORVANEL_FORMULATION("lanes2-u32", 2, std::uint32_t),
    ZORVANEL_FORMULATION("lanes3-u8", 3, std::uint8_t),
    ZORVANEL_FORMULATION("lanes3-u32", 3, std::uint32_t),
    ZORVANEL_FORMULATION("lanes4-u8", 4, std::uint8_t),
    ZORVANEL_FORMULATION("lanes4-u32", 4, std::uint32_t),
};

#undef ZORVANEL_FORMULATION

}  // namespace

std::span<const PageLanesFormulation> PageLanesFormulations() { return kFormulations; }

const PageLanesFormulation* FindPageLanesFormulation(std::string_view name) {
  for (const PageLanesFormulation& formulation : kFormulations) {
    if (formulation.name == name) return &formulation;
  }
  return nullptr;
}

std::int64_t PagesTouched(std::int64_t position, std::int64_t length) {
  if (length <= 0) return 0;
  return (position + length - 1) / kPageSize - position / kPageSize + 1;
}

}  // namespace zorvanel
