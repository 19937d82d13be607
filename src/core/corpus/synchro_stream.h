// Source streams: random access to the raw bytes of a text. A stream keeps
// one file position, so every seek-and-read pair goes through ReadAt/SeekAt,
// which hold the stream's lock and work on a position variable that the
// caller owns. Several readers, on several threads, can so share one source.
// While a pass over a text holds its file source (TReadCacheScope), the
// source keeps the blocks it read last, so that readers that follow one
// another along the text read the file once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "base/file_pool.h"
#include "corpus/read_cache.h"

namespace korvane {

class TSynchroStream {
 public:
  TSynchroStream() = default;
  virtual ~TSynchroStream() = default;
  TSynchroStream(const TSynchroStream&) = delete;
  TSynchroStream& operator=(const TSynchroStream&) = delete;

  // Total size in bytes. A download whose size is still undetermined reports
  // the largest 32-bit value.
  virtual std::int32_t GetSize() = 0;
  // True when at least count bytes are available or the source is complete.
  virtual bool WaitFor(std::int32_t count) = 0;
  // Reads at the stream's own position; returns the number of bytes read.
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
  virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
  // origin 0 from the beginning, 1 from the current position, 2 from the end;
  // returns the new position.
  virtual std::int32_t Seek(std::int32_t offset, int origin) = 0;

  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }

  // Under the lock: seek to position, read up to count bytes, add the number
  // read to position and return it. Safe from any thread.
  std::int32_t ReadAt(void* buffer, std::int32_t count, std::int32_t& position);
  // Under the lock: seek and store the resulting position. Safe from any thread.
  std::int32_t SeekAt(std::int32_t offset, int origin, std::int32_t& position);

  // A pass whose readers follow one another along the text holds the source
  // for its length (TReadCacheScope), and a source that can keeps the bytes
  // it read last meanwhile; once no pass holds it, it keeps nothing. Safe
  // from any thread.
  virtual void BeginReadCache() {}
  virtual void EndReadCache() {}

 protected:
  // The seek and read of ReadAt, called under the lock: Seek, then Read. A
  // source that can read at an offset in one step does so instead.
  virtual std::int32_t ReadAtOffset(void* buffer, std::int32_t count, std::int32_t offset);

  std::recursive_mutex lock_;
};

// Holds a source's read cache for the life of one pass over its text.
class TReadCacheScope {
 public:
  explicit TReadCacheScope(TSynchroStream& source) : source_(source) { source_.BeginReadCache(); }
  ~TReadCacheScope() { source_.EndReadCache(); }
  TReadCacheScope(const TReadCacheScope&) = delete;
  TReadCacheScope& operator=(const TReadCacheScope&) = delete;

 private:
  TSynchroStream& source_;
};

// How a file source is opened. Corpus files are read while others may write;
// cached URL documents and download files are read and written.
enum class TFileOpenMode : std::uint16_t { ReadShareWrite, ReadWriteShareWrite, CreateReadWrite };

// A text must be smaller than this: positions are 32-bit signed, and a size
// of exactly 2,147,483,647 is how a download says that its size is not known
// yet.
inline constexpr std::int64_t kMaxTextSize = 0x7FFFFFFF;

// "File is too large: NAME has SIZE bytes; a text may hold at most
// 2147483646." for a file of kMaxTextSize bytes or more.
std::string TextTooLargeMessage(const std::string& fileName, std::int64_t size);

// A source over a file. Through a pool (the corpus's), the file is open only
// while the pool has room for it and is opened again when read; reads,
// writes and seeks work at the stream's own position, not the descriptor's.
// A read that finds fewer bytes than the size measured at opening (or
// written since) means the file shrank under the program: it throws
// ChangedFileMessage rather than let a reader take the short text for the
// whole.
class TFileSynchroStream : public TSynchroStream {
 public:
  // Opens the file. Throws Exception "Unable to open file: %s." when it
  // cannot be opened (naming the cause when too many files are open),
  // "NAME is not a regular file." and TextTooLargeMessage when it is too
  // large. pool, when given, must outlive the stream.
  TFileSynchroStream(const std::string& fileName, TFileOpenMode mode, TFilePool* pool = nullptr);
  // Closes the file, and deletes it when it is a private copy.
  ~TFileSynchroStream() override;

  std::int32_t GetSize() override;
  bool WaitFor(std::int32_t count) override;
  std::int32_t Read(void* buffer, std::int32_t count) override;
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int32_t Seek(std::int32_t offset, int origin) override;

  // While held, ReadAt serves the file's bytes from a TReadCache; writes,
  // a new size and another file drop what it holds.
  void BeginReadCache() override;
  void EndReadCache() override;

  // Copies the whole source into a new file (truncated first).
  void SaveToFile(const std::string& fileName);
  // Continues on another file with the same content (a copy made by the
  // workspace), closing the old handle.
  void SwitchToFile(const std::string& fileName);

  const std::string& FileName() const { return file_.Path(); }
  TFileOpenMode Mode() const { return mode_; }

  // Where the document is kept for a workspace: a corpus file is its own
  // keeping (its name); a URL document has the path of its copy in a
  // workspace's data folder, or nothing while no workspace holds it.
  std::string SavedAs;
  // The file is the program's own temporary file (a download or a private
  // copy of a workspace's document) and is deleted with the stream.
  bool PrivateCopy = false;

 protected:
  std::int32_t ReadAtOffset(void* buffer, std::int32_t count, std::int32_t offset) override;
  // Remeasures the size; a growing download file calls it after appending.
  void SetSize(std::int32_t size);

 private:
  // The file's size now; throws TextTooLargeMessage when it is too large.
  std::int32_t MeasureSize();
  // Up to count bytes of the file at offset, straight from the file.
  std::int32_t ReadFileAt(char* buffer, std::int32_t count, std::int32_t offset);

  TPooledFile file_;
  TFileOpenMode mode_;
  std::int32_t size_ = 0;
  std::int64_t position_ = 0;  // where Read and Write work
  TReadCache cache_{[this](char* buffer, std::int32_t count, std::int32_t offset) {
    return ReadFileAt(buffer, count, offset);
  }};
  int cacheHolders_ = 0;  // passes holding the cache; it serves reads while above 0
};

}  // namespace korvane
