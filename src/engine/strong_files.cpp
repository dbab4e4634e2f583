#include "engine/strong_files.h"

namespace zorvanel {

EncryptOutcome EncryptStrongFileTo(Files&, const std::string&, const std::string&, const Encryption&,
                                   ProgressListener*, const OutputRules&) {
  return EncryptOutcome::KeyNotDerived;
}

DecryptOutcome VerifyStrongFile(Files&, const std::string&, const PasswordKeys&, ContentSink&, ProgressListener*) {
  return DecryptOutcome::KeyNotDerived;
}

DecryptOutcome DecryptStrongFileTo(Files&, const std::string&, const std::string&, const PasswordKeys&,
                                   ProgressListener*, const OutputRules&) {
  return DecryptOutcome::KeyNotDerived;
}

}  // namespace zorvanel
