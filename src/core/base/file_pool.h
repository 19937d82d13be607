// TFilePool and TPooledFile: a bounded set of open files. A corpus of
// thousands of texts has thousands of files to read (each text's own, its
// line and page tables, a download's file), while the system lets a process
// hold only so many open at once (1,024 by default). A pooled file is known
// by its path and holds a descriptor only while the pool keeps it open; the
// pool keeps at most its capacity of them open and closes the one used
// longest ago to make room, and a file that was closed is opened again when
// it is next used. Reopening makes sure the path still names the same file,
// so a text replaced on disk is never read in place of the one loaded.
//
// Safe from any thread: the pool has a lock, and a file is never closed
// under a reader that holds it (TLease). Without a pool a file stays open
// for the object's lifetime.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace korvane {

class TPooledFile;

class TFilePool {
 public:
  // capacity below 1: a quarter of the process's limit of open files, from
  // 16 to 256, leaving room for sockets and the files opened in passing.
  explicit TFilePool(int capacity = 0);
  // Every pooled file must be gone before its pool.
  ~TFilePool();
  TFilePool(const TFilePool&) = delete;
  TFilePool& operator=(const TFilePool&) = delete;

  int Capacity() const { return capacity_; }
  // How many of its files are open now.
  int OpenCount();

 private:
  friend class TPooledFile;
  // Under lock_: closes the idle open file used longest ago; false when
  // every open file is in use.
  bool CloseLeastRecent();

  std::mutex lock_;
  std::vector<TPooledFile*> open_;  // the pooled files that hold a descriptor
  std::uint64_t clock_ = 0;         // counts uses, to find the one longest ago
  int capacity_;
};

class TPooledFile {
 public:
  // Opens path (a regular file only) with the open(2) flags at once, so that
  // a file that cannot be opened is refused now. pool may be null. Throws
  // Exception: UnableToOpenFileMessage, with the cause added when the
  // system's limit of open files was the reason, or NotARegularFileMessage.
  TPooledFile(TFilePool* pool, std::string path, int flags);
  ~TPooledFile();
  TPooledFile(const TPooledFile&) = delete;
  TPooledFile& operator=(const TPooledFile&) = delete;

  // The descriptor for one use (a read, a write), kept open until the lease
  // goes.
  class TLease {
   public:
    ~TLease();
    TLease(const TLease&) = delete;
    TLease& operator=(const TLease&) = delete;
    int Descriptor() const { return fd_; }

   private:
    friend class TPooledFile;
    TLease(TPooledFile& file, int fd) : file_(file), fd_(fd) {}
    TPooledFile& file_;
    int fd_;
  };

  // Opens the file again when the pool had closed it. Throws Exception as
  // the constructor does, and ChangedFileMessage when the path now names
  // another file.
  TLease Use();

  // Continues with the file at path (a copy of the same content), opened at
  // once with the same flags less creating and truncating. Throws as the
  // constructor; the old file stays in use then. No lease may be held.
  void SwitchTo(const std::string& path);

  const std::string& Path() const { return path_; }

 private:
  friend class TFilePool;
  // Opens path_ with flags under the pool's lock, making room first; with
  // sameFile, refuses a file other than the one opened before.
  void OpenLocked(int flags, bool sameFile);
  int ReopenFlags() const;
  void CloseLocked();

  TFilePool* pool_;
  std::string path_;
  int flags_;
  int fd_ = -1;
  int users_ = 0;  // leases held
  std::uint64_t lastUse_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::mutex ownLock_;  // the lock of a file without a pool
};

// "NAME has changed since it was opened." The program's open file
// was found to be another one when it was opened again.
std::string ChangedFileMessage(const std::string& fileName);

// "Unable to open file: NAME." and, when error says that too many files
// are open, the system's own words for it.
std::string UnableToOpenFileMessage(const std::string& fileName, int error);

}  // namespace korvane
