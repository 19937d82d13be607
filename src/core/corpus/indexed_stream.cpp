// The table file of fixed-width records and its "IDXS" companion file.
#include "corpus/indexed_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "base/errors.h"
#include "base/ini_file.h"
#include "base/regular_file.h"
#include "corpus/corpus.h"

namespace korvane {

// Records and companion integers are copied to and from bytes in the machine's own order, so the
// files are little-endian only because this assertion holds.
static_assert(std::endian::native == std::endian::little, "table files are little-endian");

namespace {

// A companion must start with these four bytes and carry this version, or OpenStored rejects it.
constexpr char kMagic[4] = {'I', 'D', 'X', 'S'};
constexpr std::int32_t kVersion = 1;
// Appended integers gather in memory up to this many (256 KiB) before they go
// to the file in one write: the line table of a large text gets millions.
constexpr std::size_t kPendingIntegers = 65536;

// Each of these failures is reported as an Exception; a companion that is unreadable or does not
// add up becomes "Invalid index file".
[[noreturn]] void ThrowInvalid(const std::string& path) { throw Exception("Invalid index file: " + path); }
std::string CannotWriteMessage(const std::string& path) { return "Cannot write to file " + path; }
[[noreturn]] void ThrowCannotRead(const std::string& path) { throw Exception("Cannot read from file " + path); }

void PutInt(std::string& bytes, std::int32_t value) {
  char raw[4];
  std::memcpy(raw, &value, 4);
  bytes.append(raw, 4);
}

// Reads four bytes at offset; callers check the companion's size before reading.
std::int32_t GetInt(const std::string& bytes, std::size_t offset) {
  std::int32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

}  // namespace

TIndexedStream::~TIndexedStream() {
  try {
    FlushPending();
  } catch (const Exception&) {
    // The table goes anyway; whoever reads its file finds it short.
  }
}

std::unique_ptr<TIndexedStream> TIndexedStream::Create(const std::string& path, std::int32_t width,
                                                       TFilePool* pool) {
  // A record must fit in one block: width 1 gives 2,048 records a block, width 3 gives 682 (2,046
  // integers) and width 2,048 gives one.
  if (width < 1 || width > kBlockIntegers) throw std::invalid_argument("record width out of range");
  std::unique_ptr<TIndexedStream> table(new TIndexedStream(pool, path, O_RDWR | O_CREAT | O_TRUNC));
  table->created_ = true;
  table->recordWidth_ = width;
  // A created table's index grows by as many records as a block holds; OpenStored checks only that
  // indexGrowth_ is at least 1.
  table->indexGrowth_ = kBlockIntegers / width;
  table->recordsPerBlock_ = kBlockIntegers / width;
  return table;
}

std::unique_ptr<TIndexedStream> TIndexedStream::OpenStored(const std::string& path, bool readOnly,
                                                           TFilePool* pool) {
  std::unique_ptr<TIndexedStream> table(new TIndexedStream(pool, path, readOnly ? O_RDONLY : O_RDWR));
  std::string companion;
  try {
    // A missing or unreadable companion is reported the same way as a damaged one.
    companion = ReadRegularFile(CompanionFileName(path));
  } catch (const Exception&) {
    ThrowInvalid(path);
  }
  // The header is the magic, the version, and then n, the length of the stored block index in
  // integers.
  if (companion.size() < 12 || std::memcmp(companion.data(), kMagic, 4) != 0 || GetInt(companion, 4) != kVersion)
    ThrowInvalid(path);
  const std::int32_t n = GetInt(companion, 8);
  // The size must match exactly: 12 header bytes, n index integers and five trailing counts (20
  // bytes) make 32 + 4n. Checking n < 0 first keeps the sum meaningful.
  if (n < 0 || companion.size() != 32 + 4 * static_cast<std::size_t>(n)) ThrowInvalid(path);
  table->blockIndex_.resize(static_cast<std::size_t>(n));
  if (n > 0) std::memcpy(table->blockIndex_.data(), companion.data() + 12, 4 * static_cast<std::size_t>(n));
  // The five counts follow the index in the order CompanionBytes writes them.
  const std::size_t tail = 12 + 4 * static_cast<std::size_t>(n);
  table->recordCount_ = GetInt(companion, tail);
  table->recordWidth_ = GetInt(companion, tail + 4);
  table->indexCount_ = GetInt(companion, tail + 8);
  table->indexGrowth_ = GetInt(companion, tail + 12);
  table->recordsPerBlock_ = GetInt(companion, tail + 16);

  // The sizes must agree with each other and with the data file, so that a
  // lookup never reads outside what the tables hold.
  const std::int64_t width = table->recordWidth_;
  const std::int64_t records = table->recordCount_;
  struct stat st {};
  {
    const TPooledFile::TLease lease = table->file_.Use();
    if (::fstat(lease.Descriptor(), &st) != 0) ThrowInvalid(path);
  }
  // Worked example: width 3 gives 682 records a block. 1,000 records then need an indexCount_ of 2
  // ((1,000 + 681) / 682), at least 6 index integers and a data file of at least 12,000 bytes. The
  // 64-bit width and records keep these products from overflowing.
  if (width < 1 || width > kBlockIntegers || table->recordsPerBlock_ != kBlockIntegers / width ||
      table->indexGrowth_ < 1 || records < 0 ||
      table->indexCount_ != (records + table->recordsPerBlock_ - 1) / table->recordsPerBlock_ ||
      static_cast<std::int64_t>(table->indexCount_) * width > n || st.st_size < records * width * 4)
    ThrowInvalid(path);
  // written_ counts the whole integers already in the data file, and later appends are written
  // from there.
  table->written_ = st.st_size / 4;
  table->Stored = true;
  return table;
}

void TIndexedStream::CheckRecords(std::int32_t textSize, bool allowMissing, bool firstIsZero) const {
  const std::int32_t lowest = allowMissing ? -1 : 0;
  // An empty text still has the record 0 of its first line.
  const std::int32_t end = std::max(textSize, 1);
  // A table of line or page starts needs its record 0 even for an empty text.
  if (firstIsZero && recordCount_ == 0) ThrowInvalid(FileName());
  // There is one running minimum per column, carried across blocks, so order is checked over the
  // whole table and not only within each block.
  std::vector<std::int32_t> previous(static_cast<std::size_t>(recordWidth_), lowest);
  for (std::int32_t block = 0; block < indexCount_; ++block) {
    const std::vector<std::int32_t> values = ReadBlock(block);
    const std::size_t width = static_cast<std::size_t>(recordWidth_);
    // Each block's first record must equal its index entry, or FindLastInColumn would bisect to
    // the wrong block.
    if (!std::equal(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(width),
                    blockIndex_.begin() + static_cast<std::ptrdiff_t>(block * width)))
      ThrowInvalid(FileName());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::int32_t value = values[i];
      std::int32_t& last = previous[i % width];
      // Value i of a block belongs to column i % width. Equal neighbours pass, so a column may
      // repeat a value.
      if (value < last || value >= end) ThrowInvalid(FileName());
      last = value;
    }
    if (block == 0 && firstIsZero && values[0] != 0) ThrowInvalid(FileName());
  }
}

// Grows the index to newLength, filling with zeros, only when it is shorter, then copies the
// record into entry indexCount_. Callers pass a length that leaves room for that entry.
void TIndexedStream::AppendToIndex(std::span<const std::int32_t> values, std::size_t newLength) {
  if (newLength > blockIndex_.size()) blockIndex_.resize(newLength, 0);
  std::memcpy(blockIndex_.data() + static_cast<std::size_t>(indexCount_) * recordWidth_, values.data(),
              4 * values.size());
  ++indexCount_;
}

void TIndexedStream::WriteRecord(std::span<const std::int32_t> values) {
  // Records gather in memory and go to the file many blocks at a time: a
  // write per record made building a table of a large text take many times
  // longer than reading the text.
  pending_.insert(pending_.end(), values.begin(), values.end());
  ++recordCount_;
  // Flushing at 65,536 integers bounds memory. Records still pending are written by the next read
  // or by the destructor.
  if (pending_.size() >= kPendingIntegers) FlushPending();
}

void TIndexedStream::FlushPending() const {
  if (pending_.empty()) return;
  const TPooledFile::TLease lease = file_.Use();
  const char* bytes = reinterpret_cast<const char*>(pending_.data());
  const std::size_t length = 4 * pending_.size();
  std::size_t done = 0;
  while (done < length) {
    // Each write lands right after the integers already written, so pending_ continues the file
    // without gaps.
    const ssize_t n = ::pwrite(lease.Descriptor(), bytes + done, length - done, written_ * 4 + done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-length or failed write, other than an interrupted one, ends the loop instead of
    // retrying forever.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // What reached the file counts; the rest stays to be written again (a
  // full disk may have room later), so that no record is lost.
  const std::size_t integers = done / 4;
  // A partly written integer is not counted: it stays pending, and the next write at written_ * 4
  // covers its bytes again.
  written_ += static_cast<std::int64_t>(integers);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(integers));
  if (!pending_.empty()) throw Exception(CannotWriteMessage(FileName()));
}

void TIndexedStream::AppendValue(std::int32_t value) { AppendValues({&value, 1}); }

void TIndexedStream::AppendValues(std::span<const std::int32_t> values) {
  // Only tables of width 1 take bare values.
  if (recordWidth_ != 1) throw std::logic_error("AppendValue on a wide table");
  std::size_t done = 0;
  while (done < values.size()) {
    // The first record of every block also goes into the index.
    if (recordCount_ % recordsPerBlock_ == 0) {
      std::size_t length = blockIndex_.size();
      if (indexCount_ % kBlockIntegers == 0)
        length = static_cast<std::size_t>(indexCount_ / kBlockIntegers + 1) * 4 * kBlockIntegers;
      AppendToIndex(values.subspan(done, 1), length);
    }
    // Worked example: with 2,048 records a block and recordCount_ at 4,000, room is 96. Appending
    // 500 values puts 96 into this block, and the next pass starts a block at record 4,096 and
    // enters its first value in the index.
    const auto room = static_cast<std::size_t>(recordsPerBlock_ - recordCount_ % recordsPerBlock_);
    const std::size_t count = std::min(room, values.size() - done);
    pending_.insert(pending_.end(), values.begin() + static_cast<std::ptrdiff_t>(done),
                    values.begin() + static_cast<std::ptrdiff_t>(done + count));
    recordCount_ += static_cast<std::int32_t>(count);
    done += count;
    if (pending_.size() >= kPendingIntegers) FlushPending();
  }
}

void TIndexedStream::AppendRecord(std::span<const std::int32_t> values) {
  if (static_cast<std::int32_t>(values.size()) != recordWidth_) throw std::logic_error("record of wrong width");
  // A record that begins a block also becomes that block's index entry.
  if (recordCount_ % recordsPerBlock_ == 0) {
    std::size_t length = blockIndex_.size();
    // The index grows indexGrowth_ entries at a time. With width 3 and 682, it grows by 2,046
    // integers whenever indexCount_ reaches a multiple of 682.
    if (indexCount_ % indexGrowth_ == 0)
      length = static_cast<std::size_t>(indexGrowth_) * recordWidth_ * (indexCount_ / indexGrowth_ + 1);
    AppendToIndex(values, length);
  }
  WriteRecord(values);
}

// Writes the layout OpenStored reads back: magic, version, index length, the index, then the five
// counts.
std::string TIndexedStream::CompanionBytes() const {
  std::string bytes(kMagic, 4);
  PutInt(bytes, kVersion);
  PutInt(bytes, static_cast<std::int32_t>(blockIndex_.size()));
  bytes.append(reinterpret_cast<const char*>(blockIndex_.data()), 4 * blockIndex_.size());
  for (std::int32_t value : {recordCount_, recordWidth_, indexCount_, indexGrowth_, recordsPerBlock_})
    PutInt(bytes, value);
  return bytes;
}

void TIndexedStream::SaveAs(const std::string& path) {
  const std::string message = CannotWriteMessage(path);
  // The records are read, flushing pending ones, before either file is written, so a read failure
  // writes nothing.
  const std::string data = RecordBytes();
  WriteFileAtomically(CompanionFileName(path), CompanionBytes(), message);
  WriteFileAtomically(path, data, message);
}

void TIndexedStream::ReadIntegers(std::int64_t at, std::int32_t* values, std::size_t count) const {
  // Flushing first lets reads see records still gathered in memory.
  FlushPending();
  const TPooledFile::TLease lease = file_.Use();
  char* bytes = reinterpret_cast<char*>(values);
  const std::size_t length = 4 * count;
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(lease.Descriptor(), bytes + done, length - done, at * 4 + done);
    if (n < 0 && errno == EINTR) continue;
    // Reaching end of file before count integers are read is a read error, just as a failed read
    // is.
    if (n <= 0) ThrowCannotRead(FileName());
    done += static_cast<std::size_t>(n);
  }
}

std::string TIndexedStream::RecordBytes() const {
  // Only recordCount_ records are copied, even when the data file holds more integers.
  std::vector<std::int32_t> values(static_cast<std::size_t>(recordCount_) * recordWidth_);
  if (!values.empty()) ReadIntegers(0, values.data(), values.size());
  return std::string(reinterpret_cast<const char*>(values.data()), 4 * values.size());
}

std::vector<std::int32_t> TIndexedStream::ReadBlock(std::int32_t block) const {
  const std::int64_t first = static_cast<std::int64_t>(block) * recordsPerBlock_;
  // The last block may be short: with 5,000 records and 2,048 a block, block 2 starts at 4,096 and
  // holds 904.
  const std::int64_t count = std::min<std::int64_t>(recordsPerBlock_, recordCount_ - first);
  std::vector<std::int32_t> values(static_cast<std::size_t>(count * recordWidth_));
  if (!values.empty()) ReadIntegers(first * recordWidth_, values.data(), values.size());
  return values;
}

std::int32_t TIndexedStream::FindLastInColumn(std::int32_t position, std::int32_t column) const {
  if (recordCount_ == 0 || column < 0 || column >= recordWidth_) return -1;
  // The last block whose first record is at most position.
  std::int32_t low = 0, high = indexCount_;  // answer in [low - 1, high - 1]
  while (low < high) {
    const std::int32_t mid = low + (high - low) / 2;
    // Bisecting over the blocks' first values needs the column in ascending order, which
    // CheckRecords verifies for a stored table.
    if (blockIndex_[static_cast<std::size_t>(mid) * recordWidth_ + column] <= position) low = mid + 1;
    else high = mid;
  }
  // block is -1 when position lies below the first block's value, and the method then answers -1.
  const std::int32_t block = low - 1;
  if (block < 0) return -1;
  const std::vector<std::int32_t> values = ReadBlock(block);
  const std::int32_t count = static_cast<std::int32_t>(values.size()) / recordWidth_;
  low = 0;
  high = count;
  while (low < high) {
    const std::int32_t mid = low + (high - low) / 2;
    // The second bisection runs within the block. Because the block's first value is at most
    // position, low ends at 1 or more.
    if (values[static_cast<std::size_t>(mid) * recordWidth_ + column] <= position) low = mid + 1;
    else high = mid;
  }
  // Worked example: with 2,048 records a block, index values 0, 5,000 and 9,000 and position 6,000
  // pick block 1. If three of its records are at most 6,000, the answer is 2,048 + 2.
  return block * recordsPerBlock_ + low - 1;
}

std::int32_t TIndexedStream::ValueAt(std::int32_t index, std::int32_t column) const {
  if (index < 0 || index >= recordCount_ || column < 0 || column >= recordWidth_)
    throw std::out_of_range("record outside the table");
  std::int32_t value = 0;
  // The value sits at integer offset index * width + column.
  ReadIntegers(static_cast<std::int64_t>(index) * recordWidth_ + column, &value, 1);
  return value;
}

}  // namespace korvane
