// Unique temporary files in the system temporary folder ($TMPDIR, by default
// /tmp): a three-letter prefix, a unique part and ".tmp"; and files that
// replace another only once they are whole.
//
// The unique part begins with the creating process's id ("LNT4711-a8Bx0q.tmp",
// with its companion "LNT4711-a8Bx0qH.tmp"), so that the files a killed run
// left behind can be told from those of a run still going: a later run
// removes them (RemoveOrphanedTempFiles).
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace korvane {

// Creates an empty file prefix + unique part + ".tmp" in the temporary folder
// and returns its path; the caller owns (and deletes) the file. Throws
// Exception when no file can be created.
std::string TempFileName(const std::string& prefix);
// The same, open for reading and writing: returns the descriptor (the
// caller closes it) and puts the path in name.
int CreateTempFile(const std::string& prefix, std::string& name);
// The same in folder (ending with "/") instead of the temporary folder.
int CreateTempFileIn(const std::string& folder, const std::string& prefix, std::string& name);

// True when name (without folder) has the form of the temporary files made
// here, or of those made before the process id was part of the name
// ("LNTa8Bx0q.tmp"), companions ("...H.tmp") included.
bool IsTempFileName(std::string_view name);

// Deletes the temporary files of this program in the temporary folder whose
// process has ended (a run killed before it could clean up), and returns
// how many it deleted. Files of live processes, files of other users and
// anything not named as above stay. Called once when a program starts.
int RemoveOrphanedTempFiles();

// The temporary folder with a final "/".
std::string TempFolder();

// A file that replaces path only when it is whole: the bytes go to a
// temporary file in the same folder, and Commit renames it over path after a
// checked flush, sync and close. Until then, and whenever a step fails, path
// keeps its previous content; the temporary file goes with the object. The
// new file keeps the mode of the file it replaces (0644 for a new file). A
// file the user may not write, or that nobody may write, is refused, as is a
// folder. A target that is
// not a regular file (a terminal, a pipe, /dev/null) cannot be replaced: it
// is written in place.
class TReplacementFile {
 public:
  // Throws Exception(message) when the temporary file cannot be created or
  // path may not be written.
  TReplacementFile(std::string path, std::string message);
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  // Where the bytes go; a failed write is remembered and reported by Commit.
  std::ostream& Stream() { return stream_; }
  // Puts the file in place; throws Exception(message) when any write,
  // flush, sync, close or the rename failed.
  void Commit();

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd);
    bool Failed() const { return failed_; }
   protected:
    int_type overflow(int_type c) override;
    int sync() override;
   private:
    bool Drain();
    int fd_;
    bool failed_ = false;
    char bytes_[65536];
  };

  std::string path_;
  std::string message_;
  std::string temp_;  // empty when path is written in place
  int fd_ = -1;
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_{nullptr};
  bool committed_ = false;
};

}  // namespace korvane
