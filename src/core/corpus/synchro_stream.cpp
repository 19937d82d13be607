/*
 * Implements the locked seek-and-read shared by every source, and the file source. ReadAt and
 * SeekAt take the stream's recursive lock and work on a position the caller owns; ReadAt goes
 * through the virtual ReadAtOffset, which the file source replaces with a positioned read, served
 * from its TReadCache while any pass holds it. Read, Write and Seek share position_, a 64-bit
 * value that is range-checked before each 32-bit use. Write, SetSize and SwitchToFile drop cached
 * blocks so that no stale bytes are served afterwards.
 */
#include "corpus/synchro_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "base/errors.h"
#include "base/regular_file.h"

namespace korvane {

std::int32_t TSynchroStream::ReadAt(void* buffer, std::int32_t count, std::int32_t& position) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // The caller's position moves only on a positive count; an empty or failed read leaves it where
  // it was.
  const std::int32_t n = ReadAtOffset(buffer, count, position);
  if (n > 0) position += n;
  return n;
}

std::int32_t TSynchroStream::ReadAtOffset(void* buffer, std::int32_t count, std::int32_t offset) {
  // The base version runs under ReadAt's lock; the lock is recursive, so Seek and Read can take it
  // again.
  Seek(offset, 0);
  return Read(buffer, count);
}

std::int32_t TSynchroStream::SeekAt(std::int32_t offset, int origin, std::int32_t& position) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  position = Seek(offset, origin);
  return position;
}

std::string TextTooLargeMessage(const std::string& fileName, std::int64_t size) {
  // kMaxTextSize - 1 is the largest size MeasureSize accepts, since it refuses sizes at or above
  // kMaxTextSize.
  return "File is too large: " + fileName + " has " + std::to_string(size) +
         " bytes; a text may hold at most " + std::to_string(kMaxTextSize - 1) + ".";
}

namespace {

int OpenFlags(TFileOpenMode mode) {
  switch (mode) {
    case TFileOpenMode::ReadShareWrite: return O_RDONLY;
    case TFileOpenMode::ReadWriteShareWrite: return O_RDWR;
    case TFileOpenMode::CreateReadWrite: return O_RDWR | O_CREAT | O_TRUNC;
  }
  // Reached only for a value outside the enumerators; such a mode opens read-only.
  return O_RDONLY;
}

}  // namespace

TFileSynchroStream::TFileSynchroStream(const std::string& fileName, TFileOpenMode mode, TFilePool* pool)
    : file_(pool, fileName, OpenFlags(mode)), mode_(mode) {
  // The size is measured once here; later it changes only through Write, SetSize or SwitchToFile.
  size_ = MeasureSize();
}

TFileSynchroStream::~TFileSynchroStream() {
  if (PrivateCopy) std::remove(FileName().c_str());
}

std::int32_t TFileSynchroStream::MeasureSize() {
  const TPooledFile::TLease lease = file_.Use();
  struct stat st {};
  if (::fstat(lease.Descriptor(), &st) != 0) throw Exception(UnableToOpenFileMessage(FileName()));
  // A file of exactly kMaxTextSize bytes is refused too, because that size is how a download
  // reports an unknown size.
  if (st.st_size >= kMaxTextSize) throw Exception(TextTooLargeMessage(FileName(), st.st_size));
  return static_cast<std::int32_t>(st.st_size);
}

std::int32_t TFileSynchroStream::GetSize() { return size_; }

bool TFileSynchroStream::WaitFor(std::int32_t) { return true; }

std::int32_t TFileSynchroStream::Read(void* buffer, std::int32_t count) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // Seek lets position_ reach kMaxTextSize and Write can carry it further, so this check keeps the
  // cast below within 32 bits.
  if (count <= 0 || position_ >= kMaxTextSize) return 0;
  const std::int32_t n = ReadFileAt(static_cast<char*>(buffer), count, static_cast<std::int32_t>(position_));
  position_ += n;
  return n;
}

std::int32_t TFileSynchroStream::ReadAtOffset(void* buffer, std::int32_t count, std::int32_t offset) {
  // One call instead of a seek and a read: readers fill their buffers from
  // all over a text, hit after hit. The stream's position is left alone;
  // every other use of it seeks first.
  if (count <= 0 || offset < 0) return 0;
  auto* out = static_cast<char*>(buffer);
  // Cached blocks are filled through ReadFileAt, so a read through the cache still throws when the
  // file has shrunk.
  return cacheHolders_ > 0 ? cache_.Read(out, count, offset) : ReadFileAt(out, count, offset);
}

std::int32_t TFileSynchroStream::ReadFileAt(char* out, std::int32_t count, std::int32_t offset) {
  const TPooledFile::TLease lease = file_.Use();
  std::int32_t total = 0;
  while (total < count) {
    const ssize_t n =
        ::pread(lease.Descriptor(), out + total, static_cast<std::size_t>(count - total), off_t{offset} + total);
    // An interrupted call is retried; any other error, or 0 at the end of the file, ends the loop.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::int32_t>(n);
  }
  // A short read is an error only if it stopped before size_. With size_ 1000, offset 900 and
  // count 200, 100 bytes reaching 1000 are fine; if the file shrank to 950, only 50 come back and
  // this throws.
  if (total < count && std::int64_t{offset} + total < size_) throw Exception(ChangedFileMessage(FileName()));
  return total;
}

void TFileSynchroStream::BeginReadCache() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  ++cacheHolders_;
}

void TFileSynchroStream::EndReadCache() {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  // The last holder frees the blocks, so every BeginReadCache must be paired with an EndReadCache,
  // as TReadCacheScope does.
  if (--cacheHolders_ == 0) cache_.Release();
}

void TFileSynchroStream::SetSize(std::int32_t size) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  size_ = size;
  // Blocks read short at the old end would no longer match the new size, so all of them are
  // dropped.
  cache_.Release();
}

std::int32_t TFileSynchroStream::Write(const void* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  const TPooledFile::TLease lease = file_.Use();
  std::int32_t total = 0;
  const auto* in = static_cast<const char*>(buffer);
  // Where the write starts, kept so that Forget can cover the whole range written.
  const std::int64_t from = position_;
  while (total < count) {
    const ssize_t n = ::pwrite(lease.Descriptor(), in + total, static_cast<std::size_t>(count - total), position_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::int32_t>(n);
    position_ += n;
  }
  // size_ only ever grows, and never to kMaxTextSize or beyond.
  if (position_ > size_ && position_ < kMaxTextSize) size_ = static_cast<std::int32_t>(position_);
  // Both ends are clamped to kMaxTextSize so that they fit the 32-bit casts.
  if (total > 0)
    cache_.Forget(static_cast<std::int32_t>(std::min<std::int64_t>(from, kMaxTextSize)),
                  static_cast<std::int32_t>(std::min<std::int64_t>(position_, kMaxTextSize)));
  return total;
}

std::int32_t TFileSynchroStream::Seek(std::int32_t offset, int origin) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  std::int64_t base = 0;
  // Origin 1 counts from position_, origin 2 from the file's size measured now, and any other
  // value from the start.
  if (origin == 1) {
    base = position_;
  } else if (origin == 2) {
    const TPooledFile::TLease lease = file_.Use();
    struct stat st {};
    if (::fstat(lease.Descriptor(), &st) != 0) return -1;
    base = st.st_size;
  }
  const std::int64_t target = base + offset;
  // On an out-of-range target, -1 is returned and position_ stays unchanged; kMaxTextSize itself
  // is allowed.
  if (target < 0 || target > kMaxTextSize) return -1;
  position_ = target;
  return static_cast<std::int32_t>(target);
}

void TFileSynchroStream::SaveToFile(const std::string& fileName) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  struct Target {
    int fd;
    ~Target() {
      if (fd >= 0) ::close(fd);
    }
  } target{::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  // Target closes the descriptor on every exit, including an exception.
  if (target.fd < 0) throw Exception(UnableToOpenFileMessage(fileName, errno));
  char buffer[8192];
  Seek(0, 0);
  bool ok = true;
  for (;;) {
    const std::int32_t n = Read(buffer, sizeof buffer);
    if (n > 0 && ::write(target.fd, buffer, static_cast<std::size_t>(n)) != n) ok = false;
    // The loop ends at the first read shorter than the buffer, which marks the end of the text, or
    // at the first failed write.
    if (n < static_cast<std::int32_t>(sizeof buffer) || !ok) break;
  }
  // Clearing fd stops Target's destructor from closing it a second time; a failed close counts as
  // a failed write.
  ok = (::close(std::exchange(target.fd, -1)) == 0) && ok;
  // The position is left at the end of the text whether or not the copy worked, before any throw.
  Seek(size_, 0);
  if (!ok) throw Exception(UnableToWriteFileMessage(fileName));
}

void TFileSynchroStream::SwitchToFile(const std::string& fileName) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  file_.SwitchTo(fileName);
  size_ = MeasureSize();
  cache_.Release();
  // The position is set to the end of the text, so the next Write appends.
  position_ = size_;
}

}  // namespace korvane
