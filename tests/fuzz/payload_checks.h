// Payload checks: properties that reading an encrypted file keeps on any bytes
// and any password. The staged reader, its streaming twin and DecryptFileTo
// reach the same verdict; a stored length never costs more memory than the file
// has; a failure leaves nothing behind; encrypting then decrypting gives the
// content back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zorvanel::fuzzing {

void CheckPayloadReading(const std::vector<std::uint8_t>& fileBytes, std::string_view password);

// REQUIRES: password is not empty.
void CheckRoundTrip(const std::vector<std::uint8_t>& content, std::string_view password);

}  // namespace zorvanel::fuzzing
