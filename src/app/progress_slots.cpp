/*
 * Keeps taken slot numbers in one static list without a lock; taking scans upward from 0 for the
 * first absent number, so with 0 and 2 taken the next is 1.
 */
#include "app/progress_slots.h"

#include <algorithm>
#include <vector>

namespace zorvanel {
namespace {

std::vector<int>& TakenSlots() {
  static std::vector<int> taken;
  return taken;
}

}  // namespace

int TakeFreeProgressSlot() {
  std::vector<int>& taken = TakenSlots();
  int slot = 0;
  while (std::find(taken.begin(), taken.end(), slot) != taken.end()) ++slot;
  taken.push_back(slot);
  return slot;
}

void FreeProgressSlot(int slot) {
  std::vector<int>& taken = TakenSlots();
  taken.erase(std::remove(taken.begin(), taken.end(), slot), taken.end());
}

}  // namespace zorvanel
