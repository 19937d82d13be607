// Reading a text in blocks straight from its source: the runs read one after
// another give the text exactly, whatever the block size, the requests for
// several bytes at once and a source that delivers its bytes in pieces.
#include "corpus/block_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "corpus/buf_stream.h"
#include "corpus/synchro_stream.h"

namespace korvane {
namespace {

// A text in memory that gives at most Piece bytes a read, as a download
// under way does.
class TPieceStream : public TSynchroStream {
 public:
  TPieceStream(std::string text, std::int32_t piece) : text_(std::move(text)), piece_(piece) {}
  std::int32_t GetSize() override { return static_cast<std::int32_t>(text_.size()); }
  bool WaitFor(std::int32_t) override { return true; }
  std::int32_t Read(void* buffer, std::int32_t count) override {
    const auto n = std::clamp<std::int32_t>(std::min(count, piece_), 0, GetSize() - position_);
    std::memcpy(buffer, text_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
  }
  std::int32_t Write(const void*, std::int32_t) override { return 0; }
  std::int32_t Seek(std::int32_t offset, int) override { return position_ = offset; }

 private:
  std::string text_;
  std::int32_t piece_;
  std::int32_t position_ = 0;
};

TEST(BlockReaderTest, RunsReadOneAfterAnotherGiveTheText) {
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += "word" + std::to_string(i) + (i % 7 == 0 ? "\r\n" : " ");
  const auto size = static_cast<std::int32_t>(text.size());
  struct Case {
    const char* what;
    std::int32_t piece;      // most bytes the source gives a read
    std::int32_t blockSize;  // 0: through the reader
    std::int32_t atLeast;
  } cases[] = {
      {"usual blocks", size, 64 * 1024, 1},
      {"small blocks", size, 100, 1},
      {"blocks shorter than a request", size, 5, 11},
      {"through the reader", size, 0, 11},
      {"a source that reads short", 300, 4096, 1},
      {"a source that reads short, requests of several bytes", 3, 4096, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPieceStream source(text, c.piece);
    TBufStream reader(&source, CharSet());
    const std::int32_t from = 17;
    const std::int32_t end = size - 5;
    reader.SetRange(from, end);
    TBlockReader blocks;
    blocks.Attach(reader, &source, c.blockSize);
    std::string read;
    for (std::int32_t at = from; at < end;) {
      const std::string_view run = blocks.BytesAt(at, end, c.atLeast);
      ASSERT_FALSE(run.empty()) << "at " << at;
      EXPECT_GE(run.size(), static_cast<std::size_t>(std::min(c.atLeast, end - at))) << "at " << at;
      // Take part of the run, as a scan stopping inside it does.
      const std::size_t taken = std::max<std::size_t>(1, run.size() * 2 / 3);
      read += run.substr(0, taken);
      at += static_cast<std::int32_t>(taken);
    }
    EXPECT_EQ(read, text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(end - from)));
    EXPECT_TRUE(blocks.BytesAt(end, end).empty());
  }
}

}  // namespace
}  // namespace korvane
