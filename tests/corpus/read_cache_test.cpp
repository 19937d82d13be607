// The file source's read cache: while a pass holds it, every read gives
// exactly the bytes the file holds at that moment (across block ends, at a
// short end, larger than a block, after a write, after the file grew or was
// switched), and readers that follow one another read each block of the
// file once.
#include "corpus/read_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "corpus/synchro_stream.h"
#include "temp_dir.h"

namespace korvane {
namespace {

constexpr std::int32_t kBlock = TReadCache::kBlockSize;

// Bytes that differ from block to block and from one offset to the next.
std::string Pattern(std::int32_t size, char salt = 0) {
  std::string text(static_cast<std::size_t>(size), '\0');
  for (std::int32_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 251 + salt) % 26);
  return text;
}

// The bytes of text from offset on, count at most.
std::string Slice(const std::string& text, std::int32_t offset, std::int32_t count) {
  return text.substr(std::min(static_cast<std::size_t>(offset), text.size()), static_cast<std::size_t>(count));
}

// What ReadAt gives for count bytes at offset.
std::string ReadAt(TSynchroStream& source, std::int32_t offset, std::int32_t count) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  std::int32_t position = offset;
  const std::int32_t n = source.ReadAt(bytes.data(), count, position);
  EXPECT_EQ(position, offset + std::max(n, 0));
  bytes.resize(static_cast<std::size_t>(std::max(n, 0)));
  return bytes;
}

// Writes bytes at offset of a file through a handle of its own, as another
// program would.
void WriteBehindTheSource(const std::string& file, std::int32_t offset, const std::string& bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

TEST(ReadCacheTest, ReadsGiveTheBytesOfTheFile) {
  test::TempDir dir;
  const std::int32_t size = 3 * kBlock + 1000;  // the last block is short
  const std::string text = Pattern(size);
  TFileSynchroStream source(dir.WriteFile("t.txt", text), TFileOpenMode::ReadShareWrite);
  TReadCacheScope cached(source);
  struct Case {
    const char* what;
    std::int32_t offset, count;
  } cases[] = {
      {"inside the first block", 10, 100},
      {"up to a block end", kBlock - 50, 50},
      {"across a block end", kBlock - 50, 200},
      {"across two block ends", kBlock - 3, kBlock + 10},
      {"a whole aligned block", 2 * kBlock, kBlock},
      {"larger than a block, unaligned", 100, 2 * kBlock + 17},
      {"the whole file and more", 0, size + 5000},
      {"into the short last block", 3 * kBlock + 10, 100},
      {"across the end of the file", size - 30, 100},
      {"from the last byte", size - 1, 8192},
      {"at the end of the file", size, 8192},
      {"beyond the end of the file", size + kBlock, 10},
      {"nothing asked", 500, 0},
  };
  // Twice over: the second round finds blocks from the first in the cache,
  // some of them long replaced.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(ReadAt(source, c.offset, c.count), Slice(text, c.offset, c.count));
    }
  }
}

TEST(ReadCacheTest, InterleavedReadersEachGetTheirBytes) {
  test::TempDir dir;
  const std::int32_t size = 5 * kBlock + 333;
  const std::string text = Pattern(size);
  TFileSynchroStream source(dir.WriteFile("t.txt", text), TFileOpenMode::ReadShareWrite);
  TReadCacheScope cached(source);
  // A scan in large unaligned chunks ahead, two readers in small steps behind
  // it, one reading back from the end, and one jumping about: more places
  // than the cache has blocks.
  struct Reader {
    std::int32_t position, step, count;
  } readers[] = {{0, kBlock - 2, kBlock}, {0, 7936, 8192}, {300, 7619, 7620}, {size - 8192, -5000, 8192},
                 {kBlock / 2, 3 * kBlock + 11, 4000}};
  for (int turn = 0; turn < 60; ++turn) {
    for (Reader& r : readers) {
      r.position = ((r.position % size) + size) % size;
      ASSERT_EQ(ReadAt(source, r.position, r.count),
                Slice(text, r.position, r.count))
          << "turn " << turn << " at " << r.position;
      r.position += r.step;
    }
  }
}

// The text viewer's line counter reads a source on its own thread while a
// search scans it on the user-interface thread.
TEST(ReadCacheTest, ReadersOnTwoThreadsEachGetTheirBytes) {
  test::TempDir dir;
  const std::int32_t size = 9 * kBlock + 77;
  const std::string text = Pattern(size);
  TFileSynchroStream source(dir.WriteFile("t.txt", text), TFileOpenMode::ReadShareWrite);
  TReadCacheScope cached(source);
  // Whether every one of a number of passes over the text in chunks gave it.
  const auto readsTheText = [&](std::int32_t chunk) {
    std::string buffer(static_cast<std::size_t>(chunk), '\0');
    bool same = true;
    for (int pass = 0; pass < 20; ++pass) {
      std::string read;
      for (std::int32_t position = 0; position < size;) {
        const std::int32_t n = source.ReadAt(buffer.data(), chunk, position);
        if (n <= 0) break;
        read.append(buffer.data(), static_cast<std::size_t>(n));
      }
      same = same && read == text;
    }
    return same;
  };
  bool counted = false;
  std::thread counter([&] { counted = readsTheText(kBlock + 1); });
  const bool scanned = readsTheText(7936);
  counter.join();
  EXPECT_TRUE(counted);
  EXPECT_TRUE(scanned);
}

TEST(ReadCacheTest, ReadsSeeWhatTheFileHoldsNow) {
  test::TempDir dir;
  const std::string text = Pattern(kBlock + 1000);
  const std::string file = dir.WriteFile("t.txt", text);
  TFileSynchroStream source(file, TFileOpenMode::ReadWriteShareWrite);
  std::string expected = text;
  TReadCacheScope cached(source);
  EXPECT_EQ(ReadAt(source, 0, kBlock + 1000), expected);

  // A write through the source into a cached block.
  const std::string written = "WRITTEN";
  source.Seek(kBlock - 3, 0);
  ASSERT_EQ(source.Write(written.data(), static_cast<std::int32_t>(written.size())), 7);
  expected.replace(kBlock - 3, written.size(), written);
  EXPECT_EQ(ReadAt(source, kBlock - 100, 200), expected.substr(kBlock - 100, 200));

  // The file grows through the source, as a download appends, past the
  // short block the cache holds.
  const std::string appended = Pattern(kBlock, 5);
  source.Seek(0, 2);
  ASSERT_EQ(source.Write(appended.data(), kBlock), kBlock);
  expected += appended;
  EXPECT_EQ(source.GetSize(), static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(ReadAt(source, 0, 3 * kBlock), expected);

  // The file grows behind the source's back: bytes past what a block read
  // come from the file, not from the block.
  ReadAt(source, 2 * kBlock, 100);  // caches the short last block
  const std::string more = "MORE BYTES";
  WriteBehindTheSource(file, static_cast<std::int32_t>(expected.size()), more);
  expected += more;
  EXPECT_EQ(ReadAt(source, 2 * kBlock, kBlock), expected.substr(2 * kBlock));
}

TEST(ReadCacheTest, AnotherFileOrNoPassDropsTheCache) {
  test::TempDir dir;
  const std::string text = Pattern(2 * kBlock);
  const std::string file = dir.WriteFile("t.txt", text);
  const std::string other = Pattern(2 * kBlock, 11);
  TFileSynchroStream source(file, TFileOpenMode::ReadWriteShareWrite);
  {
    TReadCacheScope cached(source);
    EXPECT_EQ(ReadAt(source, 0, 2 * kBlock), text);
    source.SwitchToFile(dir.WriteFile("copy.txt", other));
    EXPECT_EQ(ReadAt(source, 0, 2 * kBlock), other);
    {
      // Passes nest: the inner one ending keeps the cache of the outer one.
      TReadCacheScope inner(source);
    }
    WriteBehindTheSource((dir.path() / "copy.txt").string(), 10, "CHANGED");
    EXPECT_EQ(ReadAt(source, 0, 20), other.substr(0, 20)) << "still served from the cache";
  }
  // No pass holds the source: reads go to the file.
  EXPECT_EQ(ReadAt(source, 10, 7), "CHANGED");
}

// Readers following one another over a text read each block of it once.
TEST(ReadCacheTest, ReadersThatFollowOneAnotherReadEachBlockOnce) {
  const std::string text = Pattern(10 * kBlock + 123);
  std::vector<std::int32_t> filled;
  TReadCache cache([&](char* buffer, std::int32_t count, std::int32_t offset) {
    filled.push_back(offset);
    const auto n = std::clamp<std::int32_t>(static_cast<std::int32_t>(text.size()) - offset, 0, count);
    std::memcpy(buffer, text.data() + offset, static_cast<std::size_t>(n));
    return n;
  });
  std::string scan, behind;
  char buffer[kBlock];
  for (std::int32_t at = 0; at < static_cast<std::int32_t>(text.size()); at += kBlock - 2) {
    const std::int32_t n = cache.Read(buffer, kBlock, at);
    scan.assign(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(scan, Slice(text, at, kBlock));
    // Two readers in 8 KiB steps over the chunk the scan just read.
    for (std::int32_t back = std::max(at - kBlock / 2, 0); back < at + n; back += 8192) {
      for (int reader = 0; reader < 2; ++reader) {
        const std::int32_t m = cache.Read(buffer, 8192, back + reader * 256);
        behind.assign(buffer, static_cast<std::size_t>(m));
        EXPECT_EQ(behind, Slice(text, back + reader * 256, 8192));
      }
    }
  }
  std::vector<std::int32_t> blocks;
  for (std::int32_t start = 0; start < static_cast<std::int32_t>(text.size()); start += kBlock) blocks.push_back(start);
  // The short last block is read again by reads that go past its end.
  filled.erase(std::unique(filled.begin(), filled.end()), filled.end());
  EXPECT_EQ(filled, blocks);
}

}  // namespace
}  // namespace korvane
