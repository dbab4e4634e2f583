// QueuedFilesTip: the paths a path box holds, readable one per line with
// their count, for a tooltip beside the box. The box's own text (the list
// the jobs read) is never rewritten for display.
#pragma once

#include <string>
#include <string_view>

#include "texts/texts.h"

namespace zorvanel {

// "3 个文件：" and each path on a line of its own; empty when the box names
// one path or none (nothing to explain).
[[nodiscard]] std::string QueuedFilesTip(std::string_view boxText, Language language);

}  // namespace zorvanel
