#include "container/page_lanes.h"
#include "container/page_lanes_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "container/page_cipher.h"
#include "container/rc4.h"
#include "support/temp_folder.h"

namespace zorvanel {
namespace {

using testing::PatternBytes;

constexpr std::int64_t kPage = kPageSize;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The page words a range needs, drawn the way the cipher draws them.
std::vector<std::uint32_t> WordsFor(const PageCipher& cipher, std::int64_t position, std::size_t length) {
  PageCursor cursor(cipher);
  std::vector<std::uint32_t> words;
  const std::int64_t firstPage = position / kPage;
  for (std::int64_t k = 0; k < PagesTouched(position, static_cast<std::int64_t>(length)); ++k) {
    words.push_back(cursor.PageWord(firstPage + k));
  }
  return words;
}

// The page keystream the textbook way, one page at a time with the plain RC4
// steps, written apart from the lanes under test (and from the cipher, which
// uses them).
std::vector<std::uint8_t> OnePageAtATime(const PageCipher& cipher, std::int64_t position,
                                         std::vector<std::uint8_t> bytes) {
  const std::vector<std::uint32_t> words = WordsFor(cipher, position, bytes.size());
  std::size_t done = 0;
  for (std::size_t word = 0; done < bytes.size(); ++word) {
    const std::int64_t at = position + static_cast<std::int64_t>(done);
    const auto offset = static_cast<std::size_t>(at % kPage);
    const std::size_t count = std::min(bytes.size() - done, static_cast<std::size_t>(kPage) - offset);
    Rc4State state;
    Rc4KeySchedule(MakePageKey(words[word], cipher.digest(), static_cast<std::uint32_t>(at / kPage)), state);
    Rc4Discard(kPageDiscard + static_cast<std::int64_t>(offset), state);
    Rc4Xor(std::span(bytes).subspan(done, count), state);
    done += count;
  }
  return bytes;
}

struct RangeCase {
  const char* name;
  std::int64_t position;
  std::size_t length;
};

// Whole pages in every count around the lane widths, ranges entering and
// leaving pages in the middle, pages cut one byte short of and past their
// end, the smallest ranges at a page edge, and pages far into the file where
// the page number shows in the key.
constexpr RangeCase kRanges[] = {
    {"OneWholePage", 0, kPage},
    {"ThreeWholePages", kPage, 3 * kPage},
    {"MostLanesOfPages", 2 * kPage, kMostPageLanes * kPage},
    {"NineWholePages", 0, 9 * kPage},
    {"StartsMidPage", 100, 6 * kPage},
    {"EndsMidPage", 5 * kPage, 5 * kPage + 123},
    {"MidPageToMidPage", 3 * kPage + 4000, 7 * kPage + 77},
    {"InsideOnePage", 72, 1000},
    {"PageOneByteShort", 0, kPage - 1},
    {"PageOneBytePast", 0, kPage + 1},
    {"FivePagesOneByteShort", kPage, 5 * kPage - 1},
    {"FivePagesOneBytePast", kPage, 5 * kPage + 1},
    {"FromByte4095", kPage - 1, 4 * kPage},
    {"FromByte4097", kPage + 1, 4 * kPage},
    {"LastByteOfPage", kPage - 1, 1},
    {"AcrossOneEdge", 2 * kPage - 1, 2},
    {"NotAMultipleOfEight", 17, 13},
    {"NearTheLastPosition", 2147483647 - 5 * kPage - 9, 5 * kPage + 9},
};

// Every formulation over every range: each must give the definition's bytes,
// in place and while copying, whichever one this machine would choose.
class PageLanesRangeTest
    : public ::testing::TestWithParam<std::tuple<const PageLanesFormulation*, RangeCase>> {};

TEST_P(PageLanesRangeTest, MatchesOnePageAtATimeInPlaceAndWhileCopying) {
  const auto& [formulation, range] = GetParam();
  const PageCipher cipher(Bytes("lanes password"), 0);
  const std::vector<std::uint8_t> plain = PatternBytes(range.length, 7);
  const std::vector<std::uint32_t> words = WordsFor(cipher, range.position, range.length);
  const std::vector<std::uint8_t> expected = OnePageAtATime(cipher, range.position, plain);

  std::vector<std::uint8_t> inPlace = plain;
  formulation->xorPageKeystream(cipher.digest(), range.position, words, inPlace, inPlace);
  EXPECT_EQ(inPlace, expected);

  std::vector<std::uint8_t> copied(plain.size());
  formulation->xorPageKeystream(cipher.digest(), range.position, words, plain, copied);
  EXPECT_EQ(copied, expected);
  EXPECT_EQ(plain, PatternBytes(range.length, 7));
}

std::vector<const PageLanesFormulation*> AllFormulations() {
  std::vector<const PageLanesFormulation*> all;
  for (const PageLanesFormulation& formulation : PageLanesFormulations()) all.push_back(&formulation);
  return all;
}

std::string FormulationName(const PageLanesFormulation& formulation) {
  std::string name(formulation.name);
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Ranges, PageLanesRangeTest,
                         ::testing::Combine(::testing::ValuesIn(AllFormulations()), ::testing::ValuesIn(kRanges)),
                         [](const auto& row) {
                           return FormulationName(*std::get<0>(row.param)) + "_" + std::get<1>(row.param).name;
                         });

// Random ranges cut at a random point, with every formulation: the two pieces
// together give the definition's bytes. Seeded, so a failure repeats.
TEST(PageLanesTest, EveryFormulationMatchesTheDefinitionOverRandomRangesAndSplits) {
  const PageCipher cipher(Bytes("random ranges"), 0);
  std::mt19937 random(20261212);
  std::uniform_int_distribution<std::int64_t> positions(0, 40 * kPage);
  std::uniform_int_distribution<std::size_t> lengths(1, 13 * kPage);
  for (int trial = 0; trial < 24; ++trial) {
    const std::int64_t position = positions(random);
    const std::size_t length = lengths(random);
    const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, length)(random);
    const std::vector<std::uint8_t> plain = PatternBytes(length, static_cast<std::uint32_t>(trial));
    const std::vector<std::uint8_t> expected = OnePageAtATime(cipher, position, plain);
    for (const PageLanesFormulation& formulation : PageLanesFormulations()) {
      SCOPED_TRACE(::testing::Message() << formulation.name << " at " << position << " + " << length << " cut at "
                                        << cut);
      std::vector<std::uint8_t> pieces = plain;
      const std::span<std::uint8_t> all(pieces);
      const std::int64_t second = position + static_cast<std::int64_t>(cut);
      formulation.xorPageKeystream(cipher.digest(), position, WordsFor(cipher, position, cut), all.first(cut),
                                   all.first(cut));
      formulation.xorPageKeystream(cipher.digest(), second, WordsFor(cipher, second, length - cut),
                                   all.subspan(cut), all.subspan(cut));
      EXPECT_EQ(pieces, expected);
    }
  }
}

// Whatever the machine chooses, it is one of the formulations, timed or
// named, and the cipher's own entry point gives the same bytes as it.
TEST(PageLanesTest, TheChoiceIsOneOfTheFormulations) {
  const PageLanesChoice& choice = ChosenPageLanes();
  ASSERT_NE(choice.formulation, nullptr);
  EXPECT_EQ(FindPageLanesFormulation(choice.formulation->name), choice.formulation);
  if (!choice.named) {
    EXPECT_EQ(choice.timings.size(), PageLanesFormulations().size());
  }
  EXPECT_EQ(FindPageLanesFormulation("lanes9-u16"), nullptr);

  const PageCipher cipher(Bytes("chosen"), 0);
  const std::vector<std::uint8_t> plain = PatternBytes(6 * kPage + 3, 5);
  std::vector<std::uint8_t> bytes = plain;
  XorPageKeystream(cipher.digest(), 7, WordsFor(cipher, 7, bytes.size()), bytes, bytes);
  EXPECT_EQ(bytes, OnePageAtATime(cipher, 7, plain));
}

// A range cut anywhere gives the same bytes piece by piece through the
// cipher's own entry point: lane groups, lone pages and partial pages meet at
// every kind of boundary.
TEST(PageLanesTest, AnySplitGivesTheSameBytesAsOneCall) {
  const PageCipher cipher(Bytes("split"), 0);
  constexpr std::int64_t kStart = 3 * kPage + 11;
  constexpr std::size_t kLength = 11 * kPage + 500;
  const std::vector<std::uint8_t> plain = PatternBytes(kLength, 3);
  std::vector<std::uint8_t> whole = plain;
  XorPageKeystream(cipher.digest(), kStart, WordsFor(cipher, kStart, kLength), whole, whole);

  for (std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{4085}, std::size_t{4086},
                          std::size_t{4087}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097},
                          std::size_t{2 * 4096 + 3}, std::size_t{5 * 4096 + 4085},
                          kLength - 1}) {
    SCOPED_TRACE(cut);
    std::vector<std::uint8_t> pieces = plain;
    const std::span<std::uint8_t> all(pieces);
    const std::int64_t second = kStart + static_cast<std::int64_t>(cut);
    XorPageKeystream(cipher.digest(), kStart, WordsFor(cipher, kStart, cut), all.first(cut), all.first(cut));
    XorPageKeystream(cipher.digest(), second, WordsFor(cipher, second, kLength - cut), all.subspan(cut),
                     all.subspan(cut));
    EXPECT_EQ(pieces, whole);
  }
}

// The cursor's copying form: the plain prefix is copied as it is, the rest
// enciphered, and the source left alone, wherever the range starts.
TEST(PageLanesTest, CursorTransformWhileCopyingEqualsTransformInPlace) {
  const PageCipher cipher(Bytes("copying"), 4);
  const std::vector<std::uint8_t> plain = PatternBytes(9 * kPage + 100, 9);
  for (const std::int64_t position : {std::int64_t{0}, std::int64_t{2}, std::int64_t{72}, 3 * kPage + 5}) {
    SCOPED_TRACE(position);
    std::vector<std::uint8_t> inPlace = plain;
    cipher.Transform(position, inPlace);
    std::vector<std::uint8_t> copied(plain.size());
    PageCursor cursor(cipher);
    cursor.Transform(position, plain, copied);
    EXPECT_EQ(copied, inPlace);
  }
  const PageCipher inactive(Bytes(""), 4);
  std::vector<std::uint8_t> copied(plain.size());
  PageCursor(inactive).Transform(0, plain, copied);
  EXPECT_EQ(copied, plain);
}

TEST(PageLanesTest, PagesTouchedCountsEveryPageTheRangeReaches) {
  struct Case {
    std::int64_t position;
    std::int64_t length;
    std::int64_t pages;
  };
  constexpr Case kCases[] = {
      {0, 0, 0}, {0, 1, 1}, {0, kPage, 1}, {0, kPage + 1, 2}, {kPage - 1, 1, 1},
      {kPage - 1, 2, 2}, {5, 3 * kPage, 4}, {3 * kPage, 2 * kPage, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.position << "+" << c.length);
    EXPECT_EQ(PagesTouched(c.position, c.length), c.pages);
  }
}

}  // namespace
}  // namespace zorvanel
