// TReadCache: the last few blocks of a file that its readers asked for, so
// that readers moving along a text close behind one another (a search's scan
// and the readers that take the words around each hit) copy its bytes out of
// the kernel once instead of once each. Blocks are aligned to their size and
// filled by one read of the file each; the least recently used one gives way.
// A block that came back short (the end of the file, or a download that has
// not got that far yet) answers only for the bytes it holds: a read past them
// goes to the file again. The owner serialises every call and tells the
// cache about writes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace korvane {

class TReadCache {
 public:
  static constexpr std::int32_t kBlockSize = 64 * 1024;
  static constexpr int kBlockCount = 4;

  // Reads up to count bytes of the file at offset into buffer and returns how
  // many it read: fewer only where the file ends.
  using TFileRead = std::function<std::int32_t(char* buffer, std::int32_t count, std::int32_t offset)>;

  explicit TReadCache(TFileRead readFile);

  // The bytes of the file from offset on, as readFile would give them: count
  // bytes, or fewer where the file ends. Blocks are allocated on first use.
  std::int32_t Read(char* buffer, std::int32_t count, std::int32_t offset);
  // Forgets every block that could hold a byte of [from, to): the file
  // changed there.
  void Forget(std::int32_t from, std::int32_t to);
  // Forgets every block and frees their memory: the cache is no longer
  // wanted, or the whole file may have changed.
  void Release();

 private:
  struct TBlock {
    std::unique_ptr<char[]> bytes;
    std::int32_t start = -1;  // file offset of bytes[0]; -1 while the block holds nothing
    std::int32_t length = 0;  // bytes read into it
    std::uint64_t lastUse = 0;
  };

  // The block holding the byte at offset, or null.
  TBlock* Find(std::int32_t offset);
  // Reads the aligned block around offset into a block (the one that held a
  // short read of it, else the least recently used) and returns it.
  TBlock& Fill(std::int32_t offset);

  TFileRead readFile_;
  std::array<TBlock, kBlockCount> blocks_;
  std::uint64_t clock_ = 0;
};

}  // namespace korvane
