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
    const TForm& form = forms_[id - 1];
    return std::string_view(form.Bytes, form.Length);
  }
  // The number of distinct forms; the ids in use are 1..Count().
  std::size_t Count() const { return forms_.size(); }

  // The hash that places form in the table. Forms that share it meet in one
  // place and are told apart by their bytes alone; tests look for such forms.
  static std::uint32_t HashOf(std::string_view form);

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
  // A stored form with its hash, which growing the table reuses instead of
  // hashing every form's bytes again. Forms are words and the texts behind
  // them stay below 2 GiB, so 32 bits hold a length.
  struct TForm {
    const char* Bytes = nullptr;
    std::uint32_t Length = 0;
    std::uint32_t Hash = 0;
  };
  static bool Holds(const TSlot& slot, std::string_view form, std::uint64_t key);
  static TSlot SlotOf(const TForm& stored, TWordId id);
  std::size_t HomeOf(std::uint32_t hash) const { return hash >> shift_; }

  const char* Store(std::string_view form);
  void Grow();

  std::vector<TForm> forms_;  // form of id k at k - 1
  std::vector<TSlot> slots_;  // open addressing, a power of two
  int shift_ = 0;             // 32 - log2(slots_.size()): the hash's top bits index the table
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
};

}  // namespace korvane
