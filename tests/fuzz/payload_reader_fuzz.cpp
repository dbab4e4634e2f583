// Fuzz target: arbitrary bytes read as an encrypted file with a fixed password.
// The seeds are files encrypted with that password, so mutations reach the
// content digest, the length word and the content.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "payload_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zorvanel::fuzzing::CheckPayloadReading(std::vector<std::uint8_t>(data, data + size), "zorvanel");
  return 0;
}
