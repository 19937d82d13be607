// THashStrings: the word-frequency table. Every word with its count sits in
// one of a fixed number of buckets (djb2 hash of the folded key; within a
// bucket, words equal by the language's collation are one entry) and in a
// master list that can be ordered alphabetically or by frequency. A small
// summary of the highest distinct counts gives collocate highlighting its
// ranks. The table reads and writes the binary "HSTR" frequency file.
//
// Lookups are made cheap without changing any answer: an exact-bytes index
// sits in front of the buckets, and a byte form that has been seen once finds
// its entry without a collator call; only a new byte form has its collation
// key made once, and finds its entry by bucket and key (equal keys mean equal
// words). Entries, indexes and keys sit in a few large arrays, so that a
// table of hundreds of thousands of words is filled and freed quickly.
//
// All members run on the caller's thread; a table is not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "base/large_array.h"

namespace korvane {

class LanguageState;

enum TFreqOrder : std::uint8_t { foUnsorted = 0, foAlphabetical = 1, foFrequency = 2 };

class THashStrings {
 public:
  static constexpr int kMaxTopCapacity = 32;
  static constexpr std::size_t kMaxFileWordLength = 255;
  // The folding buffer of one key; longer words are cut to this less one.
  static constexpr std::size_t kKeyBufferSize = 1024;

  // A table of bucketCount buckets (less than 1 counts as 1) that folds and
  // compares words in language, which must outlive the table. CaseFolding
  // starts set; callers feeding folded or case-sensitive words clear it
  // before the first word.
  THashStrings(int bucketCount, const LanguageState& language);
  virtual ~THashStrings();
  THashStrings(const THashStrings&) = delete;
  THashStrings& operator=(const THashStrings&) = delete;

  bool CaseFolding = true;

  // Finds or inserts word; with increment its count grows by 1. A new word
  // added without increment has count 0.
  void AddWord(std::string_view word, bool increment);
  // Finds or inserts word and adds n to its count.
  void AddCount(std::string_view word, std::int32_t n);
  // AddCount for filling a table from distinct byte forms, each added once
  // (as the corpus word count does): the form is not kept in the exact
  // index, which pays only for forms that come again.
  void AddFormCount(std::string_view word, std::int32_t n);
  // The word's count, 0 when absent.
  std::int32_t CountOf(std::string_view word) const;

  class TFormFiller;

  int EntryCount() const { return static_cast<int>(master_.size()); }
  // Number of distinct words (the corpus information panel's types).
  int Count() const { return EntryCount(); }
  // Word and count at position i (0-based, valid) of the master list.
  const std::string& WordAt(int i) const { return master_[i]->Word; }
  std::int32_t CountAt(int i) const { return master_[i]->Count; }

  // Makes room for words entries in all, so that a table filled with a
  // known number of words does not grow step by step.
  void Reserve(std::size_t words);

  // Orders the master list: ascending collation (case-sensitive) or
  // descending count. Does nothing when already in that order; the order of
  // equal words or counts is not defined.
  void SortBy(TFreqOrder order);
  TFreqOrder Order() const { return order_; }
  // Removes every entry and empties the summary; capacity and order stay.
  void Clear();

  // The top-frequency summary: at most n (cut to 32) distinct counts.
  // Raising the capacity rebuilds the summary from the counts; lowering it
  // only cuts it.
  void SetTopCapacity(int n);
  int TopCapacity() const { return topCapacity_; }
  int TopUsed() const { return topUsed_; }
  // 0 for the highest count of the summary, 1 for the next, ...; -1 when v
  // is not in it.
  int TopRank(std::int32_t v) const;
  // Slot i (below TopUsed): the count and the number of words having it.
  std::int32_t TopValue(int i) const { return top_[i].Value; }
  std::int32_t TopWords(int i) const { return top_[i].Words; }

  // Writes the "HSTR" file in the master list's order, through a temporary
  // file that replaces path. Throws Exception when it cannot be written.
  void SaveToFile(const std::string& path) const;
  // Clears the table and adds every entry of the file with AddCount. Throws
  // Exception "Invalid frequency file: " + path for a wrong magic or version
  // or a damaged file (a length above 255, a negative count, a short file),
  // and the file layer's Exception when it cannot be read; the table is then
  // empty.
  void LoadFromFile(const std::string& path);

 private:
  struct Entry {
    std::string Word;
    std::int32_t Count = 0;
  };
  struct Slot {
    std::int32_t Value = 0;
    std::int32_t Words = 0;
  };
  // One slot of the exact-bytes index: a byte form of a key (pointing into
  // the entry's word or into exactKeys_) and its entry.
  struct ExactSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Length = 0;
    const char* Key = nullptr;
    Entry* Target = nullptr;
  };
  // One slot of the collation index: a hash of an entry's bucket and
  // collation key, and the entry's number + 1 in entries_ (0: empty).
  struct CollatedSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Target = 0;
  };

  // The entry of word (folded when CaseFolding), inserted with count 0 when
  // missing. rememberForm: the word's byte form goes into the exact index,
  // so that finding it again needs no collator call.
  Entry& FindOrInsert(std::string_view word, bool rememberForm);
  // The entry of a folded key by its bucket and collated hash, inserted
  // with count 0 when missing.
  Entry& FindOrInsertCollated(std::string_view key, std::uint32_t bucket, std::uint32_t hash);
  std::string_view Key(std::string_view word, char* buffer) const;
  // Words are one entry exactly when their buckets and collation keys
  // agree. A key's bucket, and a hash of bucket and collation key.
  std::uint32_t BucketOf(std::string_view key) const;
  std::uint32_t CollatedHash(std::string_view key, std::uint32_t bucket) const;
  // The index of key's slot in the exact index (not empty): the slot holding
  // it, or the empty slot where it belongs.
  std::size_t FindExact(std::string_view key, std::uint32_t hash) const;
  // The same for key in the collation index; an entry matches when it is
  // the same bytes or has the same bucket and collates equal.
  std::size_t FindCollated(std::string_view key, std::uint32_t bucket, std::uint32_t hash) const;
  void AddExact(std::string_view key, std::uint32_t hash, Entry* entry);
  // Adds n to the entry's count (stopping at the 32-bit limits).
  void Add(Entry& entry, std::int32_t n);
  void UpdateTop(std::int32_t oldValue, std::int32_t newValue);
  // Index of the slot holding v, or with found false the insertion point.
  int FindTop(std::int32_t v, bool& found) const;

  const LanguageState& language_;
  std::vector<Entry*> master_;
  std::deque<Entry> entries_;
  std::uint32_t bucketCount_;
  // The indexes use open addressing with linear probing; each size is a
  // power of two kept at most three quarters full.
  std::vector<CollatedSlot, TLargeArrayAllocator<CollatedSlot>> collated_;
  std::vector<ExactSlot, TLargeArrayAllocator<ExactSlot>> exact_;
  std::size_t exactUsed_ = 0;
  std::deque<std::string> exactKeys_;  // byte forms that differ from their entry's word
  mutable std::string sortKey_;        // the room of the collation key being hashed
  TFreqOrder order_ = foUnsorted;
  Slot top_[kMaxTopCapacity];
  int topUsed_ = 0;
  int topCapacity_ = 0;
};

// Fills a table from distinct byte forms exactly as AddFormCount called for
// each in turn would, but faster on a large table: each form is folded and
// its collation key hashed a few forms before it is placed, and its slot of
// the collation index is fetched from memory in between, instead of every
// form waiting for its own slot. Call Finish before the table is used.
class THashStrings::TFormFiller {
 public:
  explicit TFormFiller(THashStrings& table) : table_(table) {}
  TFormFiller(const TFormFiller&) = delete;
  TFormFiller& operator=(const TFormFiller&) = delete;

  void Add(std::string_view word, std::int32_t n);
  // Places the forms still waiting.
  void Finish();

 private:
  static constexpr std::size_t kAhead = 8;
  struct Waiting {
    std::string Key;
    std::uint32_t Bucket = 0;
    std::uint32_t Hash = 0;
    std::int32_t Count = 0;
  };
  void Place(const Waiting& form);

  THashStrings& table_;
  Waiting waiting_[kAhead];
  std::size_t next_ = 0;  // where the next form goes; the oldest when all are waiting
  std::size_t count_ = 0;
};

// "Unable to save to file \r\n" + path: a list or table file that could not
// be written.
std::string UnableToSaveMessage(const std::string& path);

// The djb2 hash: h = 5381, then h * 33 + byte for each byte, modulo 2^32.
std::uint32_t HashKey(std::string_view key);

}  // namespace korvane
