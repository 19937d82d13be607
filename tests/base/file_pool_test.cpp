// The bounded set of open files: many files read through a small pool, a
// file replaced under its path, and a process near its limit of open files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/file_pool.h"
#include "temp_dir.h"

namespace korvane {
namespace {

std::string ReadAll(TPooledFile& file) {
  const TPooledFile::TLease lease = file.Use();
  char bytes[64];
  const ssize_t n = ::pread(lease.Descriptor(), bytes, sizeof bytes, 0);
  return std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Lowers this process's limit of open files to what it has open now plus
// room, for the object's lifetime.
class ScopedOpenFileLimit {
 public:
  explicit ScopedOpenFileLimit(int room) {
    ::getrlimit(RLIMIT_NOFILE, &previous_);
    int open = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      (void)entry;
      ++open;
    }
    rlimit lowered = previous_;
    lowered.rlim_cur = static_cast<rlim_t>(open + room);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~ScopedOpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &previous_); }

 private:
  rlimit previous_{};
};

TEST(FilePoolTest, ManyFilesAreReadThroughAFewDescriptors) {
  test::TempDir dir;
  TFilePool pool(4);
  std::vector<std::unique_ptr<TPooledFile>> files;
  for (int i = 0; i < 40; ++i)
    files.push_back(std::make_unique<TPooledFile>(&pool, dir.WriteFile(std::to_string(i), "text " + std::to_string(i)),
                                                  O_RDONLY));
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 40; ++i) {
      EXPECT_EQ(ReadAll(*files[static_cast<std::size_t>(i)]), "text " + std::to_string(i));
      EXPECT_LE(pool.OpenCount(), 4);
    }
  // A file in use is never closed under its reader.
  const TPooledFile::TLease held = files[0]->Use();
  for (int i = 1; i < 40; ++i) ReadAll(*files[static_cast<std::size_t>(i)]);
  EXPECT_EQ(::fcntl(held.Descriptor(), F_GETFD) >= 0, true);
  char first[4];
  EXPECT_EQ(::pread(held.Descriptor(), first, 4, 0), 4);
}

// A file closed by the pool and replaced on disk meanwhile is another file:
// reading it in place of the one opened would give another text.
TEST(FilePoolTest, AFileReplacedWhileClosedIsRefused) {
  test::TempDir dir;
  TFilePool pool(1);
  const std::string path = dir.WriteFile("a.txt", "first");
  TPooledFile a(&pool, path, O_RDONLY);
  TPooledFile b(&pool, dir.WriteFile("b.txt", "other"), O_RDONLY);  // closes a
  std::filesystem::rename(dir.WriteFile("new.txt", "second"), path);
  try {
    ReadAll(a);
    ADD_FAILURE() << "read the replaced file";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), path + " has changed since it was opened.");
  }
  EXPECT_EQ(ReadAll(b), "other");
}

// With the process's descriptors nearly used up by others, the pool gives
// back what it holds and opens the file; when it holds nothing it could give
// back, the message names the cause. (What is checked is noted under the
// limit and checked after it: the sanitizers' own checks need descriptors.)
TEST(FilePoolTest, RunningOutOfDescriptorsGivesBackOrNamesTheCause) {
  test::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) paths.push_back(dir.WriteFile(std::to_string(i), "x"));
  TFilePool pool(100);
  std::vector<std::unique_ptr<TPooledFile>> files;
  std::vector<std::string> contents;
  std::string message = "no error";
  std::exception_ptr failure;
  {
    const ScopedOpenFileLimit limit(4);
    for (const std::string& path : paths) files.push_back(std::make_unique<TPooledFile>(&pool, path, O_RDONLY));
    for (auto& file : files) contents.push_back(ReadAll(*file));
    // Holds a lease on every file from i on at once.
    const std::function<void(std::size_t)> holdFrom = [&](std::size_t i) {
      if (i == files.size()) return;
      const TPooledFile::TLease lease = files[i]->Use();
      holdFrom(i + 1);
    };
    try {
      holdFrom(0);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const Exception& e) {
      message = e.what();
    }
  }
  EXPECT_EQ(contents, std::vector<std::string>(12, "x"));
  EXPECT_EQ(message.rfind("Unable to open file: ", 0), 0u) << message;
  EXPECT_NE(message.find(std::strerror(EMFILE)), std::string::npos) << message;
  files.clear();
  EXPECT_EQ(pool.OpenCount(), 0);
}

}  // namespace
}  // namespace korvane
