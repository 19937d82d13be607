// The INI file: Windows profile reading rules, CR LF writing, and a save
// that never destroys the previous file.
#include "base/ini_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "base/errors.h"
#include "temp_dir.h"

namespace korvane {
namespace {

TEST(IniFileTest, ReadsLikeAWindowsProfile) {
  test::TempDir dir;
  const std::string path = dir.WriteFile("a.ini",
                                         "stray=before any section\n"
                                         "[General]\r\n"
                                         "Path = C:\\corpus = texts \r\n"
                                         "path=second occurrence\n"
                                         "; a comment\n"
                                         "no equals sign\n"
                                         "  Count\t=\t7  \n"
                                         "[Other]\n"
                                         "Key=other\n"
                                         "[GENERAL]\n"
                                         "Late=section seen again\n"
                                         "Count=8\n");
  const IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.ReadString("general", "PATH", "-"), "C:\\corpus = texts");
  EXPECT_EQ(ini.ReadInteger("General", "count", 0), 7);
  EXPECT_EQ(ini.ReadString("General", "Late", "-"), "section seen again");
  EXPECT_EQ(ini.ReadString("Other", "Key", "-"), "other");
  EXPECT_FALSE(ini.ValueExists("General", "stray"));
  EXPECT_EQ(ini.ReadString("General", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"General", "Other"}));
  EXPECT_EQ(ini.ReadSection("General"), (std::vector<std::string>{"Path", "Count", "Late"}));
}

TEST(IniFileTest, ReadsNumbersAndBooleans) {
  IniFile ini("x.ini");
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"42", 42}, {"-5", -5}, {"$FF", 255}, {"0x10", 16}, {"$FFFFFFFF", -1},
      {"12abc", -99}, {"", -99}, {"99999999999", -99},
  };
  for (const Case& c : cases) {
    ini.WriteString("S", "N", c.text);
    EXPECT_EQ(ini.ReadInteger("S", "N", -99), c.value) << c.text;
  }
  ini.WriteString("S", "B", "0");
  EXPECT_FALSE(ini.ReadBool("S", "B", true));
  ini.WriteString("S", "B", "2");
  EXPECT_TRUE(ini.ReadBool("S", "B", false));
  EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
}

TEST(IniFileTest, WritesCrLfAndEditsInPlace) {
  test::TempDir dir;
  IniFile ini((dir.path() / "w.ini").string());
  ini.WriteString("First", "A", "1");
  ini.WriteBool("Second", "On", true);
  ini.WriteInteger("First", "B", -3);
  ini.WriteString("first", "a", "changed");
  EXPECT_EQ(ini.ToText(), "[First]\r\nA=changed\r\nB=-3\r\n\r\n[Second]\r\nOn=1\r\n");

  ini.EraseSection("SECOND");
  ini.DeleteKey("First", "b");
  ini.Save();
  EXPECT_EQ(dir.ReadFile("w.ini"), "[First]\r\nA=changed\r\n");
  EXPECT_EQ(IniFile::Load(ini.Path()).ReadString("First", "A", ""), "changed");
}

TEST(IniFileTest, MissingFileIsEmptyAndUnreadableFileIsAnError) {
  test::TempDir dir;
  EXPECT_TRUE(IniFile::Load((dir.path() / "none.ini").string()).ReadSections().empty());
  std::filesystem::create_directory(dir.path() / "folder.ini");
  EXPECT_THROW(IniFile::Load((dir.path() / "folder.ini").string()), Exception);
  // A FIFO would wait for a writer, /dev/zero never end: both are refused.
  const std::string fifo = (dir.path() / "fifo.ini").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    try {
      IniFile::Load(path);
      ADD_FAILURE() << path << " read";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), path + " is not a regular file.");
    }
  }
  // The null device is how scripts say "no settings": it reads as empty.
  EXPECT_TRUE(IniFile::Load("/dev/null").ReadSections().empty());
}

// A workspace of many texts and lists is an INI file of many sections, and
// finding each section by walking all of them made reading quadratic
// (200,000 sections took 50 s). The rules stay those of a profile: names
// without case, the first occurrence of a key winning across repeats of its
// section.
TEST(IniFileTest, ManySectionsReadAsOneAndFindTheirKeys) {
  constexpr int kSections = 200000;
  std::string text;
  for (int i = 0; i < kSections; ++i) text += "[S" + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
  text += "[s7]\nKey=late\nOther=late\n";
  test::TempDir dir;
  IniFile ini = IniFile::Load(dir.WriteFile("many.ini", text));
  EXPECT_EQ(ini.ReadSections().size(), static_cast<std::size_t>(kSections));
  for (int i = 0; i < kSections; i += 9973) EXPECT_EQ(ini.ReadInteger("s" + std::to_string(i), "key", -1), i);
  EXPECT_EQ(ini.ReadString("S7", "Key", ""), "7");
  EXPECT_EQ(ini.ReadString("S7", "Other", ""), "late");
  ini.EraseSection("s5");
  EXPECT_FALSE(ini.SectionExists("S5"));
  EXPECT_EQ(ini.ReadString("S199999", "Key", ""), "199999");
  ini.WriteString("S5", "Key", "again");
  EXPECT_EQ(ini.ReadSections().back(), "S5");
  EXPECT_EQ(ini.ReadString("s5", "key", ""), "again");
}

// Counts the files in a folder, to see that no temporary file is left behind.
int FileCount(const std::filesystem::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(IniFileTest, FailedSaveKeepsThePreviousFile) {
  test::TempDir dir;
  const std::string path = dir.WriteFile("keep.ini", "[Old]\r\nKey=value\r\n");
  IniFile ini(path);
  ini.WriteString("New", "Key", std::string(4096, 'x'));

  {
    const test::ScopedFileSizeLimit full(100);
    EXPECT_THROW(ini.Save(), Exception);
  }

  EXPECT_EQ(dir.ReadFile("keep.ini"), "[Old]\r\nKey=value\r\n");
  EXPECT_EQ(FileCount(dir.path()), 1);
}

TEST(IniFileTest, SaveIntoReadOnlyFolderKeepsThePreviousFile) {
  test::TempDir dir;
  const std::string path = dir.WriteFile("keep.ini", "[Old]\r\n");
  chmod(dir.path().c_str(), 0555);
  if (access(dir.path().c_str(), W_OK) == 0) {
    chmod(dir.path().c_str(), 0755);
    GTEST_SKIP() << "permissions are not enforced for this user";
  }
  IniFile ini(path);
  ini.WriteString("New", "Key", "v");
  EXPECT_THROW(ini.Save(), Exception);
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.ReadFile("keep.ini"), "[Old]\r\n");
}

// A replaced file keeps its mode, a file the user may not write is not
// replaced, and a target that is not a regular file is written in place.
TEST(WriteFileAtomicallyTest, KeepsTheModeAndRefusesAReadOnlyFile) {
  test::TempDir dir;
  const std::string shared = dir.WriteFile("shared.txt", "old");
  ASSERT_EQ(chmod(shared.c_str(), 0640), 0);
  WriteFileAtomically(shared, "new", "failed");
  struct stat st {};
  ASSERT_EQ(stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.ReadFile("shared.txt"), "new");

  const std::string fresh = (dir.path() / "fresh.txt").string();
  WriteFileAtomically(fresh, "made", "failed");
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  // A pipe (as /dev/stdout may be) is written, not replaced by a regular file.
  const std::string pipe = (dir.path() / "pipe").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteFileAtomically(pipe, "through", "failed");
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 7);
  close(reader);
  EXPECT_STREQ(got, "through");
  ASSERT_EQ(stat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  const std::string locked = dir.WriteFile("locked.txt", "old");
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  EXPECT_THROW(WriteFileAtomically(locked, "new", "failed"), Exception);
  ASSERT_EQ(stat(locked.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(dir.ReadFile("locked.txt"), "old");
  EXPECT_EQ(FileCount(dir.path()), 4);
}

}  // namespace
}  // namespace korvane
