// progressBarText: the text of a progress bar, for a terminal.
//
// Given:    done, total  the work done and the whole (total 0 counts as done)
//           width        the bar's cells (at least 1)
// Returned: "map [######      ]  45%": '#' for the cells done, the per cent rounded down.
#include "map_text.h"
#include "overflights.h"

std::string progressBarText(std::size_t done, std::size_t total, int width) {
  if (width < 1) width = 1;
  if (done > total) done = total;
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / total;
  const int cells = static_cast<int>(fraction * width);
  return "map [" + std::string(static_cast<std::size_t>(cells), '#') +
         std::string(static_cast<std::size_t>(width - cells), ' ') + "] " +
         kova::maptext::format("%3d%%", static_cast<int>(fraction * 100.0));
}
