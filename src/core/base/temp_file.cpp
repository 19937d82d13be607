// Unique temporary file names, and files that replace another once whole.
#include "base/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/errors.h"

namespace korvane {

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != 0 ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

std::string TempFileName(const std::string& prefix) {
  std::string name = TempFolder() + prefix + "XXXXXX.tmp";
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) throw Exception(UnableToOpenFileMessage(name));
  ::close(fd);
  return name;
}

TReplacementFile::Buffer::Buffer(int fd) : fd_(fd) { setp(bytes_, bytes_ + sizeof bytes_); }

bool TReplacementFile::Buffer::Drain() {
  const char* p = pbase();
  while (!failed_ && p < pptr()) {
    const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failed_ = true;
    else p += n;
  }
  setp(bytes_, bytes_ + sizeof bytes_);
  return !failed_;
}

TReplacementFile::Buffer::int_type TReplacementFile::Buffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int TReplacementFile::Buffer::sync() { return Drain() ? 0 : -1; }

TReplacementFile::TReplacementFile(std::string path, std::string message)
    : path_(std::move(path)), message_(std::move(message)) {
  struct stat existing {};
  const bool exists = ::stat(path_.c_str(), &existing) == 0;
  // A file without any write permission is protected even from a user who
  // could override it.
  if (exists && (S_ISDIR(existing.st_mode) || (existing.st_mode & 0222) == 0 ||
                 ::access(path_.c_str(), W_OK) != 0))
    throw Exception(message_);
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } else {
    temp_ = path_ + ".XXXXXX";
    fd_ = ::mkstemp(temp_.data());
    if (fd_ >= 0 && ::fchmod(fd_, exists ? existing.st_mode & 07777 : 0644) != 0) {
      ::close(fd_);
      ::unlink(temp_.c_str());
      fd_ = -1;
    }
    if (fd_ < 0) temp_.clear();
  }
  if (fd_ < 0) throw Exception(message_);
  buffer_ = std::make_unique<Buffer>(fd_);
  stream_.rdbuf(buffer_.get());
}

TReplacementFile::~TReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void TReplacementFile::Commit() {
  stream_.flush();
  bool ok = stream_.good() && !buffer_->Failed();
  // A pipe or terminal cannot be synced; only a regular file must reach the disk.
  if (!temp_.empty()) ok = ok && ::fsync(fd_) == 0;
  ok = (::close(fd_) == 0) && ok;
  fd_ = -1;
  if (ok && !temp_.empty()) ok = std::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) throw Exception(message_);
  committed_ = true;
}

}  // namespace korvane
