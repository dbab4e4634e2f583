/*
 * Estimates a password's guess count in bits. It decodes the text to code points, then makes one
 * pass over its prefixes to find the cheapest way to split it into pieces. A piece is either one
 * character of the password's own alphabet or a match from one of several matchers: common
 * password, sequence, keyboard walk, digits or date, and repeated block. Every matcher piece pays
 * kPieceBits on top. A repeated block is priced by running the same pass on the block, and results
 * are cached per text for one estimate.
 */
#include "password/password_strength.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zorvanel {
namespace {

// A word's rank is its place in this list, counted from 1, so the first entry costs log2(1) = 0
// bits before any extras.
constexpr std::string_view kCommonPasswords[] = {
#include "password/common_passwords.inc"
};

// Decoding stops after this many characters, which bounds the cubic work of the prefix pass below.
constexpr std::size_t kCharactersLookedAt = 256;
constexpr std::size_t kLongestRepeatedBlock = 64;
constexpr double kPieceBits = 1.0;
// Infinity means "this matcher does not apply here", so any real reading is cheaper and std::min
// simply ignores it.
constexpr double kNever = std::numeric_limits<double>::infinity();

using Characters = std::u32string;

// UTF-8 to code points; a byte that starts no valid character stands for
// itself, as a character outside ASCII.
Characters Decode(std::string_view typed) {
  Characters characters;
  std::size_t at = 0;
  while (at < typed.size() && characters.size() < kCharactersLookedAt) {
    // The lead byte gives the length: below 0x80 is one byte, 110xxxxx two, 1110xxxx three,
    // 11110xxx four; anything else, including a stray continuation byte, gives 0 and is treated as
    // invalid.
    const auto lead = static_cast<unsigned char>(typed[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length != 0 && at + length <= typed.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(typed[at + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      // A bad byte becomes 0xDC00 plus the byte. A lead of 0x80 or more always lands far above
      // ASCII, so ClassOf files it as Other. Only one byte is consumed, so decoding restarts at
      // the very next byte.
      characters.push_back(0xDC00 + lead);
      ++at;
      continue;
    }
    characters.push_back(code);
    at += length;
  }
  return characters;
}

// The order gives the index into AlphabetBits' five-entry seen array.
enum class CharacterClass { Lower, Upper, Digit, Symbol, Other };

CharacterClass ClassOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return CharacterClass::Lower;
  if (c >= 'A' && c <= 'Z') return CharacterClass::Upper;
  if (c >= '0' && c <= '9') return CharacterClass::Digit;
  if (c >= 0x20 && c < 0x7F) return CharacterClass::Symbol;
  return CharacterClass::Other;
}

double ClassSize(CharacterClass characterClass) {
  switch (characterClass) {
    case CharacterClass::Lower:
    case CharacterClass::Upper: return 26;
    case CharacterClass::Digit: return 10;
    case CharacterClass::Symbol: return 33;
    case CharacterClass::Other: return 100;
  }
  // Reached only by a value outside the five enumerators.
  return 100;
}

// Bits of one character drawn from every class the text uses.
double AlphabetBits(const Characters& text) {
  // Each class adds its size once. For example, "abc1" gives 26 + 10 = 36, which is about 5.17
  // bits per character.
  bool seen[5] = {};
  double size = 0;
  for (const char32_t c : text) {
    const auto index = static_cast<std::size_t>(ClassOf(c));
    if (!seen[index]) size += ClassSize(ClassOf(c));
    seen[index] = true;
  }
  return size > 0 ? std::log2(size) : 0;
}

// Only A–Z are changed. The callers pass characters below 0x7F, so the narrowing to char keeps
// their value.
char ToLowerAscii(char32_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

class CommonWords {
 public:
  CommonWords() {
    for (std::size_t index = 0; index < std::size(kCommonPasswords); ++index) {
      // The string_view keys point into kCommonPasswords, which lives as long as the program.
      rank_.emplace(kCommonPasswords[index], index + 1);
      // Longest() lets the estimator skip the word lookup for spans no list entry could match.
      longest_ = std::max(longest_, kCommonPasswords[index].size());
    }
  }
  [[nodiscard]] std::optional<std::size_t> Rank(const std::string& word) const {
    const auto found = rank_.find(word);
    if (found == rank_.end()) return std::nullopt;
    return found->second;
  }
  [[nodiscard]] std::size_t Longest() const { return longest_; }

 private:
  std::unordered_map<std::string_view, std::size_t> rank_;
  std::size_t longest_ = 0;
};

const CommonWords& Words() {
  // Built once, on first use; C++ makes this initialisation thread-safe.
  static const CommonWords words;
  return words;
}

// A digit or symbol written for the letter it looks like ("p@ssw0rd"); '1'
// may stand for 'i' or 'l', so there are two readings.
char LookAlikeLetter(char c, char forOne) {
  switch (c) {
    case '4': case '@': return 'a';
    case '3': return 'e';
    case '1': return forOne;
    case '!': case '|': return 'i';
    case '0': return 'o';
    case '5': case '$': return 's';
    case '7': case '+': return 't';
    default: return c;
  }
}

// lgamma(n+1) is ln n!, so this is log2 C(n, k), which avoids overflowing factorials.
double Log2Binomial(double n, double k) { return (std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1)) / std::log(2.0); }

// Which letters are capitals: none costs nothing, the first or all one bit,
// any other choice as many bits as there are ways to place that many.
double CapitalBits(const Characters& text, std::size_t begin, std::size_t end) {
  std::size_t upper = 0;
  std::size_t lower = 0;
  // Digits and symbols count as neither, so they do not add to the ways of placing capitals.
  for (std::size_t at = begin; at < end; ++at) {
    upper += ClassOf(text[at]) == CharacterClass::Upper ? 1 : 0;
    lower += ClassOf(text[at]) == CharacterClass::Lower ? 1 : 0;
  }
  if (upper == 0) return 0;
  if (lower == 0 || (upper == 1 && ClassOf(text[begin]) == CharacterClass::Upper)) return 1;
  double ways = 0;
  // This sums the ways to choose 1 up to min(upper, lower) positions among the letters. For
  // "PassWord", upper = 2 and lower = 6, so C(8,1) + C(8,2) = 36 ways, about 5.17 bits.
  for (std::size_t k = 1; k <= std::min(upper, lower); ++k) ways += std::exp2(Log2Binomial(double(upper + lower), double(k)));
  return std::log2(ways);
}

// A common password, maybe with capitals, look-alike characters or reversed.
double CommonWordBits(const Characters& text, std::size_t begin, std::size_t end) {
  std::string plain;
  for (std::size_t at = begin; at < end; ++at) {
    // The list is ASCII only, so any character at 0x7F or above rules out a match.
    if (text[at] >= 0x7F) return kNever;
    plain.push_back(ToLowerAscii(text[at]));
  }
  double best = kNever;
  for (const bool reversed : {false, true}) {
    std::string word = plain;
    if (reversed) std::reverse(word.begin(), word.end());
    // Capitals are priced on the original span, and a reversed reading adds one bit.
    const double extraBits = CapitalBits(text, begin, end) + (reversed ? 1 : 0);
    if (const auto rank = Words().Rank(word)) best = std::min(best, std::log2(double(*rank)) + extraBits);
    for (const char forOne : {'i', 'l'}) {
      std::string letters = word;
      std::size_t replaced = 0;
      for (char& c : letters) {
        const char letter = LookAlikeLetter(c, forOne);
        replaced += letter != c ? 1 : 0;
        c = letter;
      }
      // With no look-alike in the word this reading is just the plain word, which was already
      // tried.
      if (replaced == 0) continue;
      if (const auto rank = Words().Rank(letters)) {
        // Each substituted character adds one bit. So "p@ssw0rd" read as a listed "password" with
        // rank r costs log2 r + 2.
        best = std::min(best, std::log2(double(*rank)) + extraBits + double(replaced));
      }
    }
  }
  return best;
}

// "abcd", "9876", "XYZ": a run of one class in steps of one.
double SequenceBits(const Characters& text, std::size_t begin, std::size_t end) {
  const CharacterClass kind = ClassOf(text[begin]);
  // Symbols and other characters form no sequences, and runs shorter than three are left to the
  // other matchers.
  if (end - begin < 3 || kind == CharacterClass::Symbol || kind == CharacterClass::Other) return kNever;
  const auto step = static_cast<long>(text[begin + 1]) - static_cast<long>(text[begin]);
  if (step != 1 && step != -1) return kNever;
  for (std::size_t at = begin + 1; at < end; ++at) {
    if (ClassOf(text[at]) != kind || static_cast<long>(text[at]) - static_cast<long>(text[at - 1]) != step) return kNever;
  }
  // For "abcd" this is log2 26 + log2 4 ≈ 6.70 bits. "dcba" costs one bit more, and "9876" costs
  // log2 10 + 2 + 1 ≈ 6.32.
  return std::log2(ClassSize(kind)) + std::log2(double(end - begin)) + (step < 0 ? 1 : 0);
}

// A US keyboard: a key's neighbours are beside it in its row and the two
// that touch it in the rows above and below.
struct Key {
  // A row of -1 marks a character not found on either layer. Direction rejects it.
  int row = -1;
  int column = 0;
  bool shifted = false;
};

Key KeyOf(char32_t c) {
  static constexpr std::string_view kRows[] = {"`1234567890-=", "qwertyuiop[]\\", "asdfghjkl;'", "zxcvbnm,./"};
  static constexpr std::string_view kShiftedRows[] = {"~!@#$%^&*()_+", "QWERTYUIOP{}|", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
  for (int row = 0; row < 4; ++row) {
    // Shifted and unshifted characters share a row and column, so a shifted key touches the same
    // neighbours. The c < 0x7F test stops a truncated non-ASCII character from matching.
    if (const auto at = kRows[row].find(static_cast<char>(c)); c < 0x7F && at != std::string_view::npos) {
      return {row, static_cast<int>(at), false};
    }
    if (const auto at = kShiftedRows[row].find(static_cast<char>(c)); c < 0x7F && at != std::string_view::npos) {
      return {row, static_cast<int>(at), true};
    }
  }
  return {};
}

// The direction from one key to the next, or nothing when they do not touch.
std::optional<int> Direction(const Key& from, const Key& to) {
  if (from.row < 0 || to.row < 0) return std::nullopt;
  const int rows = to.row - from.row;
  const int columns = to.column - from.column;
  const bool touching = (rows == 0 && (columns == 1 || columns == -1)) || (rows == -1 && (columns == 0 || columns == 1)) ||
                        (rows == 1 && (columns == 0 || columns == -1));
  if (!touching) return std::nullopt;
  // The six touching offsets map to six distinct values (±1, ±2, ±3), so comparing the values
  // tells whether the walk turned.
  return rows * 3 + columns;
}

// "qwer", "1qaz", "zxcvbn": four or more keys, each touching the one before.
double KeyboardWalkBits(const Characters& text, std::size_t begin, std::size_t end) {
  if (end - begin < 4) return kNever;
  std::size_t turns = 0;
  bool shifted = KeyOf(text[begin]).shifted;
  std::optional<int> previous;
  for (std::size_t at = begin + 1; at < end; ++at) {
    const std::optional<int> direction = Direction(KeyOf(text[at - 1]), KeyOf(text[at]));
    if (!direction) return kNever;
    // The first step sets a direction, and each later change of direction counts as one turn.
    turns += previous && *previous != *direction ? 1 : 0;
    previous = direction;
    shifted = shifted || KeyOf(text[at]).shifted;
  }
  // Each turn costs two bits, and any shifted key costs one. For "qwer" this is log2 47 + log2 4 ≈
  // 7.55. For "1qaz", which turns once, it is about 9.55.
  return std::log2(47.0) + std::log2(double(end - begin)) + 2.0 * double(turns) + (shifted ? 1 : 0);
}

// The number at most eight digits spell.
int DigitsValue(const Characters& text, std::size_t begin, std::size_t end) {
  int value = 0;
  // Eight digits at most stay under 10^8, which fits in an int.
  for (std::size_t at = begin; at < end && at < begin + 8; ++at) value = value * 10 + static_cast<int>(text[at] - '0');
  return value;
}

bool IsYear(int year) { return year >= 1900 && year <= 2039; }
bool IsMonthDay(int month, int day) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

// Six or eight digits that read as a day: YYYYMMDD, DDMMYYYY, MMDDYYYY, or
// the same with a two-digit year.
bool IsDate(int value, std::size_t length) {
  const int yearSize = length == 8 ? 10000 : 100;
  // A six-digit date has a two-digit year, so any year passes. Eight digits need a year from 1900
  // to 2039.
  const auto isYear = [&](int year) { return length == 6 || IsYear(year); };
  const int yearFirst = value / 10000;
  const int monthDayLast = value % 10000;
  const int yearLast = value % yearSize;
  const int dayMonthFirst = value / yearSize;
  // The first test reads YYYYMMDD or YYMMDD. The second reads the year last, trying both DDMM and
  // MMDD ahead of it. For example, 31121999 splits into 3112 and 1999, and 3112 is read as day 31
  // of month 12.
  return (isYear(yearFirst) && IsMonthDay(monthDayLast / 100, monthDayLast % 100)) ||
         (isYear(yearLast) &&
          (IsMonthDay(dayMonthFirst % 100, dayMonthFirst / 100) || IsMonthDay(dayMonthFirst / 100, dayMonthFirst % 100)));
}

// Digits: each costs 10, a year 140 in all, a date 366 for each year in
// three orders.
double DigitsBits(const Characters& text, std::size_t begin, std::size_t end) {
  const std::size_t length = end - begin;
  for (std::size_t at = begin; at < end; ++at) {
    if (ClassOf(text[at]) != CharacterClass::Digit) return kNever;
  }
  const int value = DigitsValue(text, begin, end);
  if (length == 4 && IsYear(value)) return std::log2(140.0);
  // For eight digits this is log2(366 × 140 × 3) ≈ 17.23 bits, and for six digits log2(366 × 100 ×
  // 3) ≈ 16.74.
  if ((length == 6 || length == 8) && IsDate(value, length)) return std::log2(366.0 * (length == 8 ? 140 : 100) * 3);
  return double(length) * std::log2(10.0);
}

class Estimate {
 public:
  double Bits(const Characters& text) {
    // Repeated blocks call back into Bits, and this cache spares pricing the same block again
    // within one estimate.
    if (const auto known = blocks_.find(text); known != blocks_.end()) return known->second;
    const std::size_t length = text.size();
    // The alphabet is the one of the text being priced. A block priced on its own uses only its
    // own classes.
    const double characterBits = AlphabetBits(text);
    // best[i] is the cheapest price of the first i characters. best[0] = 0, so the empty password
    // costs 0.
    std::vector<double> best(length + 1, kNever);
    best[0] = 0;
    for (std::size_t begin = 0; begin < length; ++begin) {
      const auto offer = [&](std::size_t end, double bits) {
        best[end] = std::min(best[end], best[begin] + bits + kPieceBits);
      };
      // A single character pays no piece bit.
      best[begin + 1] = std::min(best[begin + 1], best[begin] + characterBits);
      for (std::size_t end = begin + 1; end <= length; ++end) {
        // Every matcher is tried on every span starting at begin, and the cheapest wins.
        const double bits = std::min({end - begin <= Words().Longest() ? CommonWordBits(text, begin, end) : kNever,
                                      SequenceBits(text, begin, end), KeyboardWalkBits(text, begin, end),
                                      DigitsBits(text, begin, end)});
        if (bits < kNever) offer(end, bits);
      }
      offerRepeats(text, begin, offer);
    }
    blocks_.emplace(text, best[length]);
    return best[length];
  }

 private:
  // A block written two or more times in a row costs the block once and
  // how many times.
  template <typename Offer>
  void offerRepeats(const Characters& text, std::size_t begin, const Offer& offer) {
    const std::size_t length = text.size();
    // A block needs room for at least two copies and is never longer than kLongestRepeatedBlock.
    for (std::size_t block = 1; block <= kLongestRepeatedBlock && begin + 2 * block <= length; ++block) {
      std::size_t times = 1;
      while (begin + (times + 1) * block <= length &&
             std::equal(text.begin() + begin, text.begin() + begin + block, text.begin() + begin + times * block)) {
        ++times;
      }
      if (times < 2) continue;
      // The block is strictly shorter than the text, so this recursion always ends.
      const double blockBits = Bits(text.substr(begin, block));
      // For "abcabcabc", the block "abc" repeats three times. Ends 6 and 9 are offered at
      // Bits("abc") + log2 2 and Bits("abc") + log2 3, each plus the piece bit.
      for (std::size_t count = 2; count <= times; ++count) offer(begin + count * block, blockBits + std::log2(double(count)));
    }
  }

  std::map<Characters, double> blocks_;
};

}  // namespace

// A fresh Estimate is made for each call, so the block cache never outlives one password.
double PasswordGuessBits(std::string_view typed) { return Estimate().Bits(Decode(typed)); }

// Weak means an estimate below 40 bits, which is 2^40 guesses.
bool IsWeakPassword(std::string_view typed) { return PasswordGuessBits(typed) < kStrongPasswordBits; }

std::span<const std::string_view> CommonPasswords() { return kCommonPasswords; }

}  // namespace zorvanel
