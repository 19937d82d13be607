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

// The largest text the program reads: positions are 32-bit signed.
inline constexpr std::int64_t kMaxTextSize = 0x7FFFFFFF;

// Opens a file with the open(2) flags given, without waiting on a FIFO, and
// returns its descriptor; -1 when it cannot be opened or is a directory, and
// kNotRegular for any other file that is not regular (a FIFO, a device, a
// socket), which would block a reader or never end.
inline constexpr int kNotRegular = -2;
int OpenRegularFile(const std::string& fileName, int flags);

// "NAME is not a regular file."
std::string NotARegularFileMessage(const std::string& fileName);

class TFileSynchroStream : public TSynchroStream {
 public:
  // Opens the file. Throws Exception "Unable to open file: %s." when it
  // cannot be opened, and a clear message when it holds 2 GiB or more.
  TFileSynchroStream(const std::string& fileName, TFileOpenMode mode);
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

  const std::string& FileName() const { return fileName_; }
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
  static int OpenFile(const std::string& fileName, TFileOpenMode mode, std::int32_t& size);
  // Up to count bytes of the file at offset, straight from the file.
  std::int32_t ReadFileAt(char* buffer, std::int32_t count, std::int32_t offset);

  std::string fileName_;
  TFileOpenMode mode_;
  std::int32_t size_ = 0;
  int handle_ = -1;
  TReadCache cache_{[this](char* buffer, std::int32_t count, std::int32_t offset) {
    return ReadFileAt(buffer, count, offset);
  }};
  int cacheHolders_ = 0;  // passes holding the cache; it serves reads while above 0
};

}  // namespace korvane
