// Cells of the statistics tables.
#include "frequency/stat_table.h"

#include <cstdio>

namespace korvane {

std::string StatNumberCell(std::optional<double> value) {
  // No value gives an empty cell; 2.5 gives "2.500".
  if (!value) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", *value);
  return text;
}

std::string StatPercentCell(std::optional<double> value) {
  // The value is already a percentage: 7.5 gives "7.50%".
  if (!value) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.2f%%", *value);
  return text;
}

}  // namespace korvane
