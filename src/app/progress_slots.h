// Progress window slots: the places beside the main window that the progress
// windows of jobs running side by side take, numbered from the main window
// out, so that no two cover each other. A window takes the lowest free slot
// when it first shows and frees it when it goes, for the next job to take.
// Each front end keeps its progress windows on its one window thread, and
// these are used from that thread only.
#pragma once

namespace zorvanel {

[[nodiscard]] int TakeFreeProgressSlot();
void FreeProgressSlot(int slot);

}  // namespace zorvanel
