// FuzzInput: takes typed values off the front of a fuzzer's byte string; once
// the bytes run out every value is zero or empty, so any input is usable.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zorvanel::fuzzing {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  [[nodiscard]] std::uint8_t TakeByte() {
    if (bytes_.empty()) return 0;
    const std::uint8_t byte = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return byte;
  }

  [[nodiscard]] std::uint16_t TakeUint16() {
    const auto low = TakeByte();
    return static_cast<std::uint16_t>(low | (TakeByte() << 8));
  }

  [[nodiscard]] std::string TakeText(std::size_t count) {
    const auto taken = bytes_.first(std::min(count, bytes_.size()));
    bytes_ = bytes_.subspan(taken.size());
    return {taken.begin(), taken.end()};
  }

  [[nodiscard]] std::vector<std::uint8_t> TakeRest() {
    std::vector<std::uint8_t> rest(bytes_.begin(), bytes_.end());
    bytes_ = {};
    return rest;
  }

  [[nodiscard]] std::size_t remaining() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace zorvanel::fuzzing
