// TIndexedStream: a file of fixed-width records of 32-bit integers with an
// in-memory index of every block's first record; the line, page and
// tracked-tag tables of a text are kept in it. A block holds at most 2,048
// integers, so a lookup bisects the index and then reads one block of at
// most 8,192 bytes. The index lives in a companion file (magic "IDXS") beside
// a stored data file. The data file is a pooled file (TPooledFile): a
// corpus's many tables need not all be open at once.
//
// A table read from disk is checked as far as it can be (CheckRecords):
// every record within the text and every column in order, and the index in
// step with the records, so that a damaged table is rebuilt rather than
// answer with line numbers from noise.
//
// Not thread-safe: one thread uses a table at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/file_pool.h"

namespace korvane {

class TIndexedStream {
 public:
  static constexpr std::int32_t kBlockIntegers = 2048;

  // Creates (truncates) the data file at path for records of width integers.
  // Throws Exception when the file cannot be created. pool, when given,
  // must outlive the table.
  static std::unique_ptr<TIndexedStream> Create(const std::string& path, std::int32_t width,
                                                TFilePool* pool = nullptr);
  // Opens a data file and its companion. Throws Exception("Invalid index
  // file: " + path) when the companion is missing, has a wrong magic or
  // version, or describes more records than the data file holds.
  static std::unique_ptr<TIndexedStream> OpenStored(const std::string& path, bool readOnly,
                                                    TFilePool* pool = nullptr);

  // Reads the whole table and checks what a table of a text of textSize
  // bytes must be: every value a position in the text (-1 allowed where
  // allowMissing: a tracked tag before its first occurrence), every column
  // in ascending order, the first record 0 for a table of line or page
  // starts (firstIsZero), and the index holding each block's first record.
  // Throws Exception("Invalid index file: " + path) when it is not so.
  void CheckRecords(std::int32_t textSize, bool allowMissing, bool firstIsZero) const;

  TIndexedStream(const TIndexedStream&) = delete;
  TIndexedStream& operator=(const TIndexedStream&) = delete;
  ~TIndexedStream();

  // Appends one record of width 1 / of RecordWidth values. Throws Exception
  // when the file cannot be written.
  void AppendValue(std::int32_t value);
  // Appends one record of width 1 for each value, in order: the same table
  // as AppendValue for each, without the cost of a call per value.
  void AppendValues(std::span<const std::int32_t> values);
  void AppendRecord(std::span<const std::int32_t> values);

  // Writes the companion for path and a copy of the data file to path; this
  // table keeps its own file. Throws Exception on failure.
  void SaveAs(const std::string& path);

  // The index of the last record whose value (column) is at most position,
  // or -1 when there is none.
  std::int32_t FindLast(std::int32_t position) const { return FindLastInColumn(position, 0); }
  std::int32_t FindLastInColumn(std::int32_t position, std::int32_t column) const;
  // The value in column of record index (0 <= index < RecordCount).
  std::int32_t ValueAt(std::int32_t index, std::int32_t column) const;

  std::int32_t RecordCount() const { return recordCount_; }
  std::int32_t IndexCount() const { return indexCount_; }
  std::int32_t RecordWidth() const { return recordWidth_; }
  std::int32_t IndexGrowth() const { return indexGrowth_; }
  std::int32_t RecordsPerBlock() const { return recordsPerBlock_; }
  const std::vector<std::int32_t>& BlockIndex() const { return blockIndex_; }
  const std::string& FileName() const { return file_.Path(); }

  bool Stored = false;  // opened from, or saved to, a data file with its companion
  bool Fresh = false;   // built by the collection in the temporary folder
  // The file is a private temporary copy of a table a workspace saved.
  bool PrivateCopy = false;
  // The copy of this table in a workspace's data folder (data file path),
  // empty while the table is saved in none.
  std::string SavedAs;
  // True when the file is the program's own (created here or a private
  // copy) and goes with the table; a workspace's saved file never does.
  bool OwnsFile() const { return created_ || PrivateCopy; }

 private:
  TIndexedStream(TFilePool* pool, const std::string& path, int flags) : file_(pool, path, flags) {}
  void AppendToIndex(std::span<const std::int32_t> values, std::size_t newLength);
  void WriteRecord(std::span<const std::int32_t> values);
  // Writes the records gathered in memory to the file. Throws Exception when
  // they cannot be written.
  void FlushPending() const;
  // The companion file's bytes for the current fields.
  std::string CompanionBytes() const;
  std::vector<std::int32_t> ReadBlock(std::int32_t block) const;
  // Reads count integers from integer offset at on; throws "Cannot read from
  // file" when the file holds fewer.
  void ReadIntegers(std::int64_t at, std::int32_t* values, std::size_t count) const;
  // The data file's bytes of the records, for a copy.
  std::string RecordBytes() const;

  mutable TPooledFile file_;
  // Integers in the data file (pending_ follows them).
  mutable std::int64_t written_ = 0;
  // Appended records not yet in the file.
  mutable std::vector<std::int32_t> pending_;
  std::vector<std::int32_t> blockIndex_;
  std::int32_t recordCount_ = 0;
  std::int32_t indexCount_ = 0;
  std::int32_t recordWidth_ = 1;
  std::int32_t indexGrowth_ = kBlockIntegers;
  std::int32_t recordsPerBlock_ = kBlockIntegers;
  bool created_ = false;
};

}  // namespace korvane
