/*
 * Picks the Argon2id cost for new files: the default, or a cost parsed from ZORVANEL_TEST_ARGON2
 * when it is well formed and CostAccepted takes it. The choice is made once, on the first call,
 * and kept for the process.
 */
#include "strong/strong_cost.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace zorvanel {
namespace {

std::optional<std::uint32_t> Number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Any leftover text, a sign or an overflow gives nothing: "8192x" and "-1" are refused, so a bad
  // value falls back to the default.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "PASSES,KIB" from the test variable, when it names a cost a reader takes.
std::optional<StrongCost> TestCost() {
  const char* text = std::getenv("ZORVANEL_TEST_ARGON2");
  if (text == nullptr) return std::nullopt;
  const std::string_view value(text);
  const std::size_t comma = value.find(',');
  // A value without a comma, such as "8192", is ignored.
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint32_t> passes = Number(value.substr(0, comma));
  const std::optional<std::uint32_t> memory = Number(value.substr(comma + 1));
  if (!passes || !memory) return std::nullopt;
  const StrongCost cost{*passes, *memory};
  if (!CostAccepted(cost)) return std::nullopt;
  return cost;
}

}  // namespace

StrongCost DefaultStrongCost() { return StrongCost{3, 256 * 1024}; }

StrongCost WritingCost() {
  static const StrongCost cost = TestCost().value_or(DefaultStrongCost());
  return cost;
}

}  // namespace zorvanel
