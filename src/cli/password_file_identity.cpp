/*
 * Finds which file a run's password came from: nothing without -p, standard input for "-",
 * otherwise the named file.
 */
#include "cli/password_file_identity.h"

#include "platform/source_removal.h"

namespace zorvanel {

std::optional<FileIdentity> PasswordFileIdentity(const CliRequest& request) {
  if (!request.passwordFile) return std::nullopt;
  if (*request.passwordFile == "-") return IdentityOfStandardInput();
  return IdentityOfRegularFile(*request.passwordFile);
}

}  // namespace zorvanel
