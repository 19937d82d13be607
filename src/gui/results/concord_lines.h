// TConcordLines: a concordance's hit list as the line view's source. It
// counts the hits and builds a hit's display line only when the view asks
// for it, so a list of any length costs the view nothing but its visible
// lines.
#pragma once

#include "corpus/file_strings.h"
#include "results/concord_items.h"

namespace korvane::gui {

class TConcordLines final : public TStrings {
 public:
  explicit TConcordLines(TConcordItems& items) : items_(items) {}

  std::int32_t GetCount() const override { return items_.Count(); }
  std::string Get(std::int32_t index) override { return items_.DisplayLine(index); }

 private:
  TConcordItems& items_;
};

}  // namespace korvane::gui
