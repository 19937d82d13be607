// TWordPool: the words of a hit list, each distinct byte form kept once.
//
// A concordance of a common word holds millions of context words, but only
// some ten thousand different ones. A hit therefore stores a small id per
// slot, and the pool maps ids back to the words' bytes. Ids count up from 1
// in order of first appearance; 0 means "no word". The pool only grows:
// an id, and the bytes it names, stay valid for the pool's lifetime, so a
// pool can be shared by a hit list and the searches that record into it.
//
// The bytes live in fixed blocks that never move; the lookup table is an
// open-addressed array of ids, each beside a few bits of its form's hash so
// that a probe rarely has to look at a form that is not the one sought, and
// beside a short form itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace korvane {

using TWordId = std::uint32_t;
inline constexpr TWordId kNoWord = 0;

class TWordPool {
 public:
  TWordPool();
  TWordPool(const TWordPool&) = delete;
  TWordPool& operator=(const TWordPool&) = delete;

  // The id of form, added when it is new. The empty word is a form like any
  // other (distinct from "no word"). Throws std::bad_alloc when memory runs
  // out; the pool is then unchanged.
  TWordId Intern(std::string_view form);

  // The bytes of id, absent for kNoWord. id must come from this pool.
  std::optional<std::string_view> Word(TWordId id) const {
    if (id == kNoWord) return std::nullopt;
    return forms_[id - 1];
  }
  // The number of distinct forms; the ids in use are 1..Count().
  std::size_t Count() const { return forms_.size(); }

 private:
  // A table entry: an id (kNoWord when the entry is empty), a check made of
  // hash bits that the index into the table does not use and of the form's
  // length (up to 255), and the form itself when it has at most eight bytes,
  // else where its bytes are. Most lookups thus touch one entry and nothing
  // else.
  struct TSlot {
    std::uint64_t Key = 0;
    TWordId Id = kNoWord;
    std::uint32_t Check = 0;
  };
  bool Holds(const TSlot& slot, std::string_view form, std::uint64_t key) const;
  static TSlot SlotOf(std::string_view stored, TWordId id, std::uint32_t check);

  std::string_view Store(std::string_view form);
  void Grow();

  std::vector<std::string_view> forms_;      // form of id k at k - 1
  std::vector<TSlot> slots_;                 // open addressing
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
};

}  // namespace korvane
