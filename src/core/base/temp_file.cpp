// Unique temporary file names, and files that replace another once whole.
#include "base/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "base/errors.h"

namespace korvane {

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = folder != nullptr && *folder != 0 ? folder : "/tmp";
  if (path.back() != '/') path += '/';
  return path;
}

namespace {

constexpr std::string_view kTempExtension = ".tmp";
constexpr std::size_t kUniqueLength = 6;  // the XXXXXX of mkstemps

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAlnum(char c) { return IsDigit(c) || IsUpper(c) || (c >= 'a' && c <= 'z'); }

// Who made the temporary file whose name, less ".tmp", is stem: the
// process id of "LNT4711-a8Bx0q", 0 for the older form without it
// ("LNTa8Bx0q"); none when stem is neither.
std::optional<pid_t> StemCreator(std::string_view stem) {
  if (stem.size() < 3 || !IsUpper(stem[0]) || !IsUpper(stem[1]) || !IsUpper(stem[2])) return std::nullopt;
  const auto uniqueFrom = [&](std::size_t at) {
    if (stem.size() < at || stem.size() - at != kUniqueLength) return false;
    for (std::size_t i = at; i < stem.size(); ++i)
      if (!IsAlnum(stem[i])) return false;
    return true;
  };
  if (uniqueFrom(3)) return pid_t{0};
  std::size_t at = 3;
  long long pid = 0;
  while (at < stem.size() && IsDigit(stem[at]) && pid <= 0x7FFFFFFF) pid = pid * 10 + (stem[at++] - '0');
  if (at == 3 || at >= stem.size() || stem[at] != '-' || !uniqueFrom(at + 1)) return std::nullopt;
  if (pid <= 0 || pid > 0x7FFFFFFF) return std::nullopt;
  return static_cast<pid_t>(pid);
}

// The same for a whole file name; a companion ("...H.tmp") is its table's.
std::optional<pid_t> CreatorOf(std::string_view name) {
  if (name.size() <= kTempExtension.size() || name.substr(name.size() - kTempExtension.size()) != kTempExtension)
    return std::nullopt;
  const std::string_view stem = name.substr(0, name.size() - kTempExtension.size());
  if (const std::optional<pid_t> creator = StemCreator(stem)) return creator;
  if (stem.back() == 'H') return StemCreator(stem.substr(0, stem.size() - 1));
  return std::nullopt;
}

}  // namespace

bool IsTempFileName(std::string_view name) { return CreatorOf(name).has_value(); }

int CreateTempFile(const std::string& prefix, std::string& name) {
  return CreateTempFileIn(TempFolder(), prefix, name);
}

int CreateTempFileIn(const std::string& folder, const std::string& prefix, std::string& name) {
  name = folder + prefix + std::to_string(::getpid()) + "-" + std::string(kUniqueLength, 'X') +
         std::string(kTempExtension);
  const int fd = ::mkostemps(name.data(), static_cast<int>(kTempExtension.size()), O_CLOEXEC);
  if (fd < 0) throw Exception(UnableToOpenFileMessage(name));
  return fd;
}

std::string TempFileName(const std::string& prefix) {
  std::string name;
  ::close(CreateTempFile(prefix, name));
  return name;
}

int RemoveOrphanedTempFiles() {
  const std::string folder = TempFolder();
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return 0;
  int removed = 0;
  const uid_t user = ::getuid();
  while (const dirent* entry = ::readdir(dir.get())) {
    // Only names with a process id tell whose they are.
    const pid_t creator = CreatorOf(entry->d_name).value_or(0);
    // A process that cannot be signalled for want of permission is alive.
    if (creator == 0 || creator == ::getpid() || ::kill(creator, 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + entry->d_name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != user) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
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
