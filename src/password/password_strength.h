// How many guesses a guesser who knows how people choose passwords would need
// for one, estimated the same way on every build. The estimate looks for the
// cheapest way to spell the password as a row of pieces: a common password
// (common_passwords.inc, by its place in that list, with capitals, look-alike
// digits and reversal each adding a little), a repeated block, a run such as
// "abcd" or "9876", a walk along the keyboard ("qwer", "1qaz"), a year or a
// date, a run of digits, or single characters from the password's own
// alphabet (lower case 26, upper case 26, digits 10, ASCII symbols 33, every
// other character 100). Each piece but a single character costs one bit more
// for saying which kind of piece it is. Only the first 256 characters are
// looked at: more can only make a password stronger.
#pragma once

#include <span>
#include <string_view>

namespace zorvanel {

// Below this many bits (2^40 guesses) a password counts as weak.
inline constexpr double kStrongPasswordBits = 40.0;

// log2 of the estimated guess count of a password typed as UTF-8 text; a
// byte that is not UTF-8 counts as one character of its own. 0 for the empty
// password.
[[nodiscard]] double PasswordGuessBits(std::string_view typed);

[[nodiscard]] bool IsWeakPassword(std::string_view typed);

// The common passwords, most common first, lowercase ASCII.
[[nodiscard]] std::span<const std::string_view> CommonPasswords();

}  // namespace zorvanel
