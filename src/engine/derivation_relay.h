// DerivationRelay: tells a job's progress listener that a key derivation
// begins, so that it shows as a stage of its own.
#pragma once

#include "payload/progress.h"
#include "strong/key_cache.h"

namespace zorvanel {

class DerivationRelay final : public DerivationListener {
 public:
  explicit DerivationRelay(ProgressListener* progress) : progress_(progress) {}
  void DerivationStarting(const StrongCost&) override {
    if (progress_ != nullptr) progress_->DerivingKey();
  }

 private:
  ProgressListener* progress_;
};

}  // namespace zorvanel
