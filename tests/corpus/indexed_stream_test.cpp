// The table file of fixed-width records: appending, the two-level lookup
// across blocks, the companion file and its refusal of damaged companions.
#include "corpus/indexed_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "base/errors.h"
#include "corpus/corpus.h"
#include "temp_dir.h"

namespace korvane {
namespace {

class IndexedStreamTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }

  // A line table of 5,000 records 0, 10, 20, ...: three blocks.
  std::unique_ptr<TIndexedStream> LineTable(const std::string& name) {
    auto table = TIndexedStream::Create(Path(name), 1);
    for (std::int32_t i = 0; i < 5000; ++i) table->AppendValue(i * 10);
    return table;
  }

  void ExpectInvalid(const std::string& path) {
    try {
      TIndexedStream::OpenStored(path, true);
      FAIL() << "accepted a damaged companion";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid index file: " + path);
    }
  }
};

TEST_F(IndexedStreamTest, LookupsAnswerFromEveryBlock) {
  auto table = LineTable("LNT1.tmp");
  EXPECT_EQ(table->RecordCount(), 5000);
  EXPECT_EQ(table->IndexCount(), 3);
  EXPECT_EQ(table->BlockIndex().size(), 8192u);
  struct Case { std::int32_t position; std::int32_t record; };
  for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{9, 0}, Case{20479, 2047}, Case{20480, 2048},
                        Case{25000, 2500}, Case{40969, 4096}, Case{1'000'000, 4999}}) {
    EXPECT_EQ(table->FindLast(c.position), c.record) << c.position;
  }
  EXPECT_EQ(table->ValueAt(2500, 0), 25000);
  EXPECT_EQ(TIndexedStream::Create(Path("empty.tmp"), 1)->FindLast(5), -1);
}

TEST_F(IndexedStreamTest, WideTableSearchesOneColumn) {
  auto table = TIndexedStream::Create(Path("WTT1.tmp"), 3);
  EXPECT_EQ(table->RecordsPerBlock(), 682);
  for (std::int32_t i = 0; i < 1500; ++i) {
    const std::int32_t row[3] = {i * 2, i < 700 ? -1 : i, 7};
    table->AppendRecord(row);
  }
  EXPECT_EQ(table->IndexCount(), 3);
  EXPECT_EQ(table->BlockIndex().size(), 682u * 3);
  EXPECT_EQ(table->FindLastInColumn(1001, 0), 500);
  EXPECT_EQ(table->FindLastInColumn(-1, 1), 699);
  EXPECT_EQ(table->FindLastInColumn(1000, 1), 1000);
  EXPECT_EQ(table->FindLastInColumn(6, 2), -1);
  EXPECT_EQ(table->ValueAt(1000, 1), 1000);
}

TEST_F(IndexedStreamTest, ValuesAppendedInRunsMakeTheSameFiles) {
  // Runs that start and end inside blocks, at their ends and across several.
  const std::size_t runs[] = {1, 2046, 1, 1, 3000, 0, 2048, 4097, 5};
  std::vector<std::int32_t> values;
  for (std::size_t run : runs) values.resize(values.size() + run);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 3);
  auto one = TIndexedStream::Create(Path("one.tmp"), 1);
  auto bulk = TIndexedStream::Create(Path("bulk.tmp"), 1);
  std::size_t at = 0;
  for (std::size_t run : runs) {
    for (std::size_t i = at; i < at + run; ++i) one->AppendValue(values[i]);
    bulk->AppendValues(std::span<const std::int32_t>(values).subspan(at, run));
    at += run;
  }
  EXPECT_EQ(bulk->RecordCount(), one->RecordCount());
  EXPECT_EQ(bulk->IndexCount(), one->IndexCount());
  EXPECT_EQ(bulk->BlockIndex(), one->BlockIndex());
  one->SaveAs(Path("one.dat"));
  bulk->SaveAs(Path("bulk.dat"));
  EXPECT_EQ(dir.ReadFile("bulk.dat"), dir.ReadFile("one.dat"));
  EXPECT_EQ(dir.ReadFile("bulkH.tmp"), dir.ReadFile("oneH.tmp"));
  EXPECT_EQ(bulk->FindLast(3 * 7000 + 1), 7000);
}

TEST_F(IndexedStreamTest, SavedTableOpensWithTheSameAnswers) {
  auto table = LineTable("LNT2.tmp");
  const std::string saved = Path("saved.dat");
  table->SaveAs(saved);
  const std::string companion = dir.ReadFile("savedH.tmp");
  ASSERT_EQ(companion.size(), 32u + 4 * 8192);
  EXPECT_EQ(companion.substr(0, 4), "IDXS");

  auto opened = TIndexedStream::OpenStored(saved, true);
  EXPECT_TRUE(opened->Stored);
  EXPECT_EQ(opened->RecordCount(), 5000);
  EXPECT_EQ(opened->BlockIndex(), table->BlockIndex());
  EXPECT_EQ(opened->FindLast(40969), 4096);
}

TEST_F(IndexedStreamTest, DamagedCompanionsAreRefused) {
  const std::string saved = Path("t.dat");
  LineTable("LNT3.tmp")->SaveAs(saved);
  const std::string good = dir.ReadFile("tH.tmp");
  auto patched = [&](std::size_t offset, std::int32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  const std::size_t tail = 12 + 4 * 8192;
  for (const std::string& bytes : {patched(4, 2),                 // version 2
                                   std::string("IDXT") + good.substr(4),
                                   good.substr(0, 10),            // cut short
                                   patched(8, 1'000'000),         // N beyond the file
                                   patched(tail, 6000),           // more records than the data file
                                   patched(tail + 4, 0),          // width 0
                                   patched(tail + 8, 2)}) {       // block count disagrees
    dir.WriteFile("tH.tmp", bytes);
    ExpectInvalid(saved);
  }
  std::filesystem::remove(CompanionFileName(saved));
  ExpectInvalid(saved);
}

// A table read from disk whose companion is intact but whose records are
// not what a table of the text can hold: garbage in the data file gave line
// numbers from noise ("Line 469" for line 1). What can be checked is: every
// value inside the text, every column ascending, line and page tables
// starting at 0, and the index in step with the records.
TEST_F(IndexedStreamTest, RecordsThatNoTextCanHaveAreRefused) {
  const std::string saved = Path("t.dat");
  LineTable("LNT4.tmp")->SaveAs(saved);  // 0, 10, ..., 49990 in three blocks
  const std::string good = dir.ReadFile("t.dat");
  const auto patched = [&](std::size_t record, std::int32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + 4 * record, &value, 4);
    return bytes;
  };
  std::string noise = good;
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t textSize;
  } cases[] = {
      {"noise", noise, 50000},
      {"a value going back", patched(3000, 5), 50000},
      {"a value past the text", good, 49990},
      {"a negative value", patched(1, -1), 50000},
      {"not starting at 0", patched(0, 3), 50000},
      {"a block's first record other than its index", patched(2048, 20475), 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.WriteFile("t.dat", c.bytes);
    auto table = TIndexedStream::OpenStored(saved, true);
    try {
      table->CheckRecords(c.textSize, false, true);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Invalid index file: " + saved);
    }
  }
  dir.WriteFile("t.dat", good);
  EXPECT_NO_THROW(TIndexedStream::OpenStored(saved, true)->CheckRecords(50000, false, true));

  // A tracked-tag table has -1 before a tag's first occurrence, and its
  // columns ascend each on its own.
  auto tags = TIndexedStream::Create(Path("WTT.tmp"), 2);
  for (const std::vector<std::int32_t>& row : {std::vector<std::int32_t>{-1, 5}, {10, 5}, {10, 30}})
    tags->AppendRecord(row);
  tags->SaveAs(Path("w.dat"));
  EXPECT_NO_THROW(TIndexedStream::OpenStored(Path("w.dat"), true)->CheckRecords(31, true, false));
  EXPECT_THROW(TIndexedStream::OpenStored(Path("w.dat"), true)->CheckRecords(30, true, false), Exception);
}

}  // namespace
}  // namespace korvane
