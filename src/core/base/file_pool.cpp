// The bounded set of open files.
#include "base/file_pool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/errors.h"
#include "base/regular_file.h"

namespace korvane {
namespace {

constexpr int kSmallestCapacity = 16;
constexpr int kLargestCapacity = 256;

// If the limit cannot be read or is unlimited, the pool takes the largest capacity; otherwise it
// takes a quarter of the soft limit, clamped, so a limit of 1,024 gives 256 and a limit of 40
// gives 10, raised to 16.
int DefaultCapacity() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kLargestCapacity;
  const auto quarter = static_cast<long long>(limit.rlim_cur / 4);
  return static_cast<int>(std::clamp<long long>(quarter, kSmallestCapacity, kLargestCapacity));
}

bool TooManyOpenFiles(int error) { return error == EMFILE || error == ENFILE; }

}  // namespace

std::string ChangedFileMessage(const std::string& fileName) {
  return fileName + " has changed since it was opened.";
}

std::string UnableToOpenFileMessage(const std::string& fileName, int error) {
  std::string message = UnableToOpenFileMessage(fileName);
  // Only the two too-many-open-files errors add the system's text; any other error keeps the plain
  // message.
  if (TooManyOpenFiles(error)) message += " " + std::string(std::strerror(error)) + ".";
  return message;
}

TFilePool::TFilePool(int capacity) : capacity_(capacity > 0 ? capacity : DefaultCapacity()) {}

TFilePool::~TFilePool() = default;

int TFilePool::OpenCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(open_.size());
}

// Files holding a lease (users_ above zero) are skipped, so a descriptor in use is never closed;
// among idle files the smallest lastUse_ goes.
bool TFilePool::CloseLeastRecent() {
  TPooledFile* oldest = nullptr;
  for (TPooledFile* file : open_)
    if (file->users_ == 0 && (oldest == nullptr || file->lastUse_ < oldest->lastUse_)) oldest = file;
  if (oldest == nullptr) return false;
  oldest->CloseLocked();
  return true;
}

TPooledFile::TPooledFile(TFilePool* pool, std::string path, int flags)
    : pool_(pool), path_(std::move(path)), flags_(flags) {
  // A pooled file locks the pool's mutex, so the pool's list and every file's descriptor change
  // under one lock.
  std::lock_guard<std::mutex> guard(pool_ != nullptr ? pool_->lock_ : ownLock_);
  OpenLocked(flags_, false);
}

TPooledFile::~TPooledFile() {
  std::lock_guard<std::mutex> guard(pool_ != nullptr ? pool_->lock_ : ownLock_);
  if (fd_ >= 0) CloseLocked();
}

int TPooledFile::ReopenFlags() const {
  // Creating and truncating belong to the first opening only.
  return flags_ & ~(O_CREAT | O_TRUNC | O_EXCL);
}

void TPooledFile::OpenLocked(int flags, bool sameFile) {
  // At most one file is closed to make room; if every open file is leased, the open still goes
  // ahead and the count rises past capacity.
  if (pool_ != nullptr && static_cast<int>(pool_->open_.size()) >= pool_->capacity_) pool_->CloseLeastRecent();
  int fd = OpenRegularFile(path_, flags);
  // Other parts of the program (or another program's share of the system's
  // table) may hold what is left: give back what the pool holds and retry.
  while (fd == -1 && TooManyOpenFiles(errno) && pool_ != nullptr && pool_->CloseLeastRecent())
    fd = OpenRegularFile(path_, flags);
  if (fd == kNotRegular) throw Exception(NotARegularFileMessage(path_));
  if (fd < 0) throw Exception(UnableToOpenFileMessage(path_, errno));
  struct stat st {};
  // With sameFile, a device or inode that differs from the first opening means the path now names
  // another file, so the new descriptor is closed before throwing.
  if (::fstat(fd, &st) != 0 || (sameFile && (st.st_dev != device_ || st.st_ino != inode_))) {
    ::close(fd);
    throw Exception(ChangedFileMessage(path_));
  }
  device_ = st.st_dev;
  inode_ = st.st_ino;
  fd_ = fd;
  if (pool_ != nullptr) pool_->open_.push_back(this);
}

void TPooledFile::CloseLocked() {
  ::close(fd_);
  fd_ = -1;
  if (pool_ != nullptr) std::erase(pool_->open_, this);
}

TPooledFile::TLease TPooledFile::Use() {
  std::lock_guard<std::mutex> guard(pool_ != nullptr ? pool_->lock_ : ownLock_);
  // A reopen passes sameFile and drops the create and truncate flags, so reusing a file neither
  // empties it nor accepts a replaced one.
  if (fd_ < 0) OpenLocked(ReopenFlags(), true);
  ++users_;
  // Each use takes the next tick of the pool's counter, which is the value CloseLeastRecent
  // compares.
  if (pool_ != nullptr) lastUse_ = ++pool_->clock_;
  return TLease(*this, fd_);
}

TPooledFile::TLease::~TLease() {
  std::lock_guard<std::mutex> guard(file_.pool_ != nullptr ? file_.pool_->lock_ : file_.ownLock_);
  --file_.users_;
}

void TPooledFile::SwitchTo(const std::string& path) {
  std::lock_guard<std::mutex> guard(pool_ != nullptr ? pool_->lock_ : ownLock_);
  const std::string previousPath = path_;
  const int previousFd = fd_;
  const dev_t previousDevice = device_;
  const ino_t previousInode = inode_;
  // The old descriptor leaves the pool's list before OpenLocked runs, so making room cannot close
  // it and it stays usable for the rollback.
  if (previousFd >= 0 && pool_ != nullptr) std::erase(pool_->open_, this);
  path_ = path;
  fd_ = -1;
  try {
    OpenLocked(ReopenFlags(), false);
  } catch (...) {
    path_ = previousPath;
    fd_ = previousFd;
    device_ = previousDevice;
    inode_ = previousInode;
    if (fd_ >= 0 && pool_ != nullptr) pool_->open_.push_back(this);
    throw;
  }
  // The old descriptor is closed only after the new one opened, so a failure leaves the previous
  // file fully in place.
  if (previousFd >= 0) ::close(previousFd);
}

}  // namespace korvane
