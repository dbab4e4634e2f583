// Fuzz target: the password comes from the input too. Input: one byte n, then
// the password (n bytes, at least one), then the file's bytes. The file is both
// read as an encrypted file and, as a content, encrypted and decrypted again.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "payload_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zorvanel::fuzzing::FuzzInput input(data, size);
  const std::size_t passwordLength = std::max<std::size_t>(input.TakeByte(), 1);
  std::string password = input.TakeText(passwordLength);
  if (password.empty()) password = "\x80";
  const auto fileBytes = input.TakeRest();
  zorvanel::fuzzing::CheckPayloadReading(fileBytes, password);
  zorvanel::fuzzing::CheckRoundTrip(fileBytes, password);
  return 0;
}
