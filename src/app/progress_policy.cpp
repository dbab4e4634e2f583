/*
 * Checks run in priority order: an ended job closes even if it failed, a failure is never hidden,
 * an idle job hides a shown window, and a shown window keeps showing before kShowAfter.
 */
#include "app/progress_policy.h"

namespace zorvanel {

ProgressStep NextProgressStep(const ProgressLook& look) {
  if (look.ended) return ProgressStep::Close;
  if (look.failed) return look.failureShown ? ProgressStep::Wait : ProgressStep::ShowFailure;
  if (!look.workingFor) return look.shown ? ProgressStep::Hide : ProgressStep::Wait;
  if (!look.shown && *look.workingFor < kShowAfter) return ProgressStep::Wait;
  return ProgressStep::Show;
}

}  // namespace zorvanel
