// Opening files to read them, regular files only.
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/errors.h"

namespace korvane {

std::string NotARegularFileMessage(const std::string& fileName) {
  return fileName + " is not a regular file.";
}

namespace {

// Whether st is the null device, which reads as empty without waiting.
bool IsNullDevice(const struct stat& st) {
  struct stat null {};
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && st.st_rdev == null.st_rdev;
}

}  // namespace

int OpenRegularFile(const std::string& fileName, int flags) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer; the flag is
  // cleared again once the file is known to be regular.
  const int fd = ::open(fileName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  if (!S_ISREG(st.st_mode) && !IsNullDevice(st)) {
    ::close(fd);
    return kNotRegular;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string ReadRegularFile(const std::string& path, const std::string& failure) {
  const auto fail = [&] { return Exception(failure.empty() ? UnableToOpenFileMessage(path) : failure); };
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd == kNotRegular) throw Exception(NotARegularFileMessage(path));
  if (fd < 0) throw fail();
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::string bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fail();
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace korvane
