// File sources: which files can be texts at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>

#include "base/errors.h"
#include "corpus/synchro_stream.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Positions are 32-bit signed and a size of 2,147,483,647 is what a download
// of unknown size reports, so a text must be smaller than that. A file of
// exactly that size was refused as "2 GB or more"; the message now says
// what the limit is. The files are sparse: nothing is written.
TEST(FileSynchroStreamTest, TooLargeFilesAreRefusedWithTheLimit) {
  struct Case {
    std::int64_t size;
    bool accepted;
  };
  const Case cases[] = {{0x7FFFFFFE, true}, {0x7FFFFFFF, false}, {0x80000000LL, false}, {0x100000005LL, false}};
  test::TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.WriteFile("big.txt", "");
    ASSERT_EQ(::truncate(path.c_str(), c.size), 0);
    SCOPED_TRACE(c.size);
    if (c.accepted) {
      TFileSynchroStream stream(path, TFileOpenMode::ReadShareWrite);
      EXPECT_EQ(stream.GetSize(), c.size);
      continue;
    }
    try {
      TFileSynchroStream stream(path, TFileOpenMode::ReadShareWrite);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "File is too large: " + path + " has " + std::to_string(c.size) +
                                           " bytes; a text may hold at most 2147483646.");
    }
  }
}

}  // namespace
}  // namespace korvane
