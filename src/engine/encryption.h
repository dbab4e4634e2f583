// Encryption: what a run encrypts with: the format and the password's bytes
// for it. The compatible format keys with the code page 936 bytes; the strong
// format with the UTF-8 bytes of the text as typed (not normalised), through
// a key Argon2id derives from them and a salt chosen when the Encryption is
// made. Every file encrypted with one Encryption (or a copy of it) shares
// that salt and so the one derivation; each file gets its own stream header,
// so no two files share a keystream. The derivation happens at the first
// file, inside its job, so that it shows as that job's stage; it runs once
// however many threads ask.
//
// The password is a view: the caller keeps the bytes while the Encryption is used.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/file_format.h"
#include "strong/key_cache.h"
#include "strong/strong_layout.h"
#include "strong/strong_writer.h"

namespace zorvanel {

class Encryption {
 public:
  // REQUIRES: bytes non-empty.
  [[nodiscard]] static Encryption Compatible(std::string_view bytes);
  // A fresh random salt and the writing cost (see strong/strong_cost.h).
  // REQUIRES: utf8 non-empty.
  [[nodiscard]] static Encryption Strong(std::string_view utf8);
  // The same with a cost of the caller's (tests and benchmarks; REQUIRES CostAccepted(cost)).
  [[nodiscard]] static Encryption Strong(std::string_view utf8, const StrongCost& cost);

  [[nodiscard]] FileFormat format() const { return format_; }
  [[nodiscard]] std::string_view password() const { return password_; }
  // Strong only: the salt, cost and key, derived at the first call (the
  // listener is told only then). Nothing when the key cannot be derived.
  [[nodiscard]] std::optional<StrongKeying> Keying(DerivationListener* listener) const;

 private:
  struct Shared;
  Encryption(FileFormat format, std::string_view password, std::shared_ptr<Shared> shared)
      : format_(format), password_(password), shared_(std::move(shared)) {}

  FileFormat format_;
  std::string_view password_;
  std::shared_ptr<Shared> shared_;  // the salt and cost, and the key once derived
};

}  // namespace zorvanel
