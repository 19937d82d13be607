// The values of the "Info" dialog.
#include "tags/hit_info.h"

#include <gtest/gtest.h>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "results/tag_query.h"

namespace korvane {
namespace {

// Answers for one known hit: line 12 on page 3, relative line 4; the first
// tracked tag has a value there, the second has not occurred yet.
class KnownPlace final : public TTagQuery {
 public:
  std::int32_t LineNumberAt(int, std::int32_t) const override { return 12; }
  std::int32_t PageNumberAt(int, std::int32_t) const override { return 3; }
  std::int32_t RelativeLineAt(int, std::int32_t) const override { return 4; }
  int TrackedTagCount() const override { return 2; }
  std::string TrackedTagName(int tag) const override { return tag == 0 ? "speaker" : "<scene"; }
  std::optional<std::string> TagValueAt(int, std::int32_t, int tag) const override {
    if (tag == 0) return "<speaker>John</speaker>";
    return std::nullopt;
  }
};

TEST(HitInfoTest, ShowsTheHitsPlaceAndNAForWhatIsUnknown) {
  ScriptedHost host;
  ProgramState state(host);
  const THitInfo known = HitInfoAt(state, KnownPlace(), 0, 100);
  EXPECT_EQ(known.AbsoluteLine, "12");
  EXPECT_EQ(known.Page, "3");
  EXPECT_EQ(known.Line, "4");
  ASSERT_EQ(known.TrackedTags.size(), 2u);
  EXPECT_EQ(known.TrackedTags[0], (std::pair<std::string, std::string>{"speaker", "<speaker>John</speaker>"}));
  EXPECT_EQ(known.TrackedTags[1], (std::pair<std::string, std::string>{"<scene", "N/A"}));

  const THitInfo unknown = HitInfoAt(state, TNoTagInfo(), 0, 100);
  EXPECT_EQ(unknown.AbsoluteLine, "N/A");
  EXPECT_EQ(unknown.Page, "N/A");
  EXPECT_EQ(unknown.Line, "N/A");
  EXPECT_TRUE(unknown.TrackedTags.empty());
}

}  // namespace
}  // namespace korvane
