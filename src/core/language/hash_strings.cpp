// THashStrings: buckets, master list, top-frequency summary and the "HSTR"
// frequency file. See hash_strings.h for the layout and the fast path.
#include "language/hash_strings.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/errors.h"
#include "base/regular_file.h"
#include "base/ini_file.h"
#include "language/language.h"

namespace korvane {
namespace {

constexpr std::uint32_t kMagic = 0x52545348;  // "HSTR" read little-endian
constexpr std::uint32_t kVersion = 1;

// The least significant byte goes first: 0x01020304 becomes 04 03 02 01.
void PutInt32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads the little-endian integers and byte runs of a frequency file held in
// memory; every read says whether the data was there.
class FileReader {
 public:
  explicit FileReader(std::string_view data) : data_(data) {}
  bool Int32(std::uint32_t& v) {
    // pos_ never passes the data's size, so this subtraction cannot wrap. A short read returns
    // false and leaves pos_ in place.
    if (data_.size() - pos_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Bytes(std::size_t n, std::string_view& out) {
    if (data_.size() - pos_ < n) return false;
    out = data_.substr(pos_, n);
    pos_ += n;
    return true;
  }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

std::string InvalidFileMessage(const std::string& path) { return "Invalid frequency file: " + path; }

}  // namespace

std::string UnableToSaveMessage(const std::string& path) { return "Unable to save to file \r\n" + path; }

// Starts at 5381 and takes h * 33 + byte for each byte, wrapping at 32 bits; "a" gives 5381 * 33 +
// 97 = 177670. The result picks a word's bucket.
std::uint32_t HashKey(std::string_view key) {
  std::uint32_t h = 5381;
  for (unsigned char b : key) h = h * 33 + b;
  return h;
}

namespace {

// FNV-1a: the exact index's hash, which spreads short words well.
std::uint32_t ExactHash(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (unsigned char b : key) h = (h ^ b) * 16777619u;
  return h;
}

constexpr std::size_t kInitialSlots = 1024;

// Byte equality of two runs of the same length; words are short, so a plain
// loop beats a library call.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The slot for hash in an open-addressing index (a power of two in size):
// the first one that is empty or holds a key that same accepts.
template <class Slots, class Same>
std::size_t Probe(const Slots& slots, std::uint64_t hash, Same same) {
  // Sizes are powers of two, so the mask wraps the linear probe. Fit keeps at least a quarter of
  // the slots empty for the probe to end on.
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const auto& slot = slots[i];
    if (!slot.Target || (slot.Hash == hash && same(slot))) return i;
  }
}

// Makes an index large enough for keys (at most three quarters full),
// moving its slots over.
template <class Slots>
void Fit(Slots& slots, std::size_t keys) {
  // The index never shrinks. It doubles from at least 1024 until keys fill three quarters or less:
  // 769 keys need 2048 slots, since 4 * 769 = 3076 exceeds 3 * 1024 = 3072.
  std::size_t size = std::max(kInitialSlots, slots.size());
  while (4 * keys > 3 * size) size *= 2;
  if (size == slots.size()) return;
  Slots old(size);
  old.swap(slots);
  for (const auto& slot : old)
    if (slot.Target) slots[Probe(slots, slot.Hash, [](const auto&) { return false; })] = slot;
}

}  // namespace

std::size_t THashStrings::FindExact(std::string_view key, std::uint32_t hash) const {
  return Probe(exact_, hash, [&](const ExactSlot& slot) {
    return slot.Length == key.size() && SameBytes(slot.Key, key.data(), key.size());
  });
}

std::size_t THashStrings::FindCollated(std::string_view key, std::uint32_t bucket, std::uint32_t hash) const {
  // An entry's word is the key it was inserted under.
  return Probe(collated_, hash, [&](const CollatedSlot& slot) {
    // Target is an index into entries_ plus one, and 0 marks an empty slot. A slot matches on
    // identical bytes, or on the same bucket together with collator equality that counts case.
    const std::string& word = entries_[slot.Target - 1].Word;
    return word == key || (BucketOf(word) == bucket && language_.CompareStr(word, key, false) == 0);
  });
}

void THashStrings::AddExact(std::string_view key, std::uint32_t hash, Entry* entry) {
  // Room comes first so the probe finds a free slot. The slot's key bytes point into the entry's
  // word when they match it, else into a copy kept in exactKeys_.
  Fit(exact_, exactUsed_ + 1);
  const char* stored = entry->Word.data();
  if (entry->Word != key) stored = exactKeys_.emplace_back(key).data();
  exact_[FindExact(key, hash)] = ExactSlot{hash, static_cast<std::uint32_t>(key.size()), stored, entry};
  ++exactUsed_;
}

void THashStrings::Reserve(std::size_t words) {
  master_.reserve(words);
  Fit(collated_, words);
}

// There is at least one bucket, so BucketOf never divides by zero.
THashStrings::THashStrings(int bucketCount, const LanguageState& language)
    : language_(language), bucketCount_(static_cast<std::uint32_t>(std::max(bucketCount, 1))) {}

THashStrings::~THashStrings() = default;

std::string_view THashStrings::Key(std::string_view word, char* buffer) const {
  // With CaseFolding the key is a lower-cased copy in buffer, cut to kKeyBufferSize - 1 bytes, so
  // longer words sharing that prefix share a key.
  if (!CaseFolding) return word;
  const std::size_t n = std::min(word.size(), kKeyBufferSize - 1);
  std::memcpy(buffer, word.data(), n);
  language_.LowerCaseInPlace(buffer, n);
  return {buffer, n};
}

std::uint32_t THashStrings::BucketOf(std::string_view key) const { return HashKey(key) % bucketCount_; }

std::uint32_t THashStrings::CollatedHash(std::string_view key, std::uint32_t bucket) const {
  // The hash comes from the case-sensitive sort key, so words the collator calls equal hash alike.
  // Mixing in the bucket keeps different buckets apart, and the 64 bits fold to 32.
  language_.SortKeyInto(key, false, sortKey_);
  const std::uint64_t h =
      std::hash<std::string_view>{}(sortKey_) ^ (std::uint64_t{bucket} * 0x9E3779B97F4A7C15ull);
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// A spelling already in the exact index is found in one probe. A new spelling costs a sort key and
// a collated probe, and with rememberForm it then joins the exact index.
THashStrings::Entry& THashStrings::FindOrInsert(std::string_view word, bool rememberForm) {
  char buffer[kKeyBufferSize];
  const std::string_view key = Key(word, buffer);
  const std::uint32_t exactHash = ExactHash(key);
  // Probe needs slots, and the exact index has none until the first AddExact.
  if (!exact_.empty()) {
    if (Entry* found = exact_[FindExact(key, exactHash)].Target) return *found;
  }

  const std::uint32_t bucket = BucketOf(key);
  Entry& match = FindOrInsertCollated(key, bucket, CollatedHash(key, bucket));
  if (rememberForm) AddExact(key, exactHash, &match);
  return match;
}

THashStrings::Entry& THashStrings::FindOrInsertCollated(std::string_view key, std::uint32_t bucket,
                                                        std::uint32_t hash) {
  Fit(collated_, entries_.size() + 1);
  const std::size_t slot = FindCollated(key, bucket, hash);
  if (collated_[slot].Target) return entries_[collated_[slot].Target - 1];
  Entry& entry = entries_.emplace_back(Entry{std::string(key), 0});
  // The slot stores the new size, which is the entry's index plus one.
  collated_[slot] = CollatedSlot{hash, static_cast<std::uint32_t>(entries_.size())};
  master_.push_back(&entry);
  return entry;
}

// Each form waits kAhead calls in a ring while its first slot is prefetched. Once the ring is
// full, next_ holds the oldest form, which is placed before being overwritten.
void THashStrings::TFormFiller::Add(std::string_view word, std::int32_t n) {
  Waiting& form = waiting_[next_];
  if (count_ == kAhead)
    Place(form);
  else
    ++count_;
  char buffer[kKeyBufferSize];
  form.Key.assign(table_.Key(word, buffer));
  form.Bucket = table_.BucketOf(form.Key);
  form.Hash = table_.CollatedHash(form.Key, form.Bucket);
  form.Count = n;
  const auto& slots = table_.collated_;
  // The prefetch is only a hint; Place may still resize the index first.
  if (!slots.empty()) __builtin_prefetch(&slots[form.Hash & (slots.size() - 1)]);
  next_ = (next_ + 1) % kAhead;
}

void THashStrings::TFormFiller::Finish() {
  // Starts at the oldest waiting form and goes around the ring: with count_ 3 and next_ 1 that is
  // index kAhead - 2.
  for (std::size_t i = (next_ + kAhead - count_) % kAhead; count_ != 0; --count_, i = (i + 1) % kAhead)
    Place(waiting_[i]);
}

void THashStrings::TFormFiller::Place(const Waiting& form) {
  table_.Add(table_.FindOrInsertCollated(form.Key, form.Bucket, form.Hash), form.Count);
}

void THashStrings::AddWord(std::string_view word, bool increment) {
  Entry& entry = FindOrInsert(word, true);
  order_ = foUnsorted;
  // A count at INT32_MAX stays there.
  if (!increment || entry.Count == INT32_MAX) return;
  ++entry.Count;
  UpdateTop(entry.Count - 1, entry.Count);
}

void THashStrings::AddCount(std::string_view word, std::int32_t n) { Add(FindOrInsert(word, true), n); }

void THashStrings::AddFormCount(std::string_view word, std::int32_t n) { Add(FindOrInsert(word, false), n); }

void THashStrings::Add(Entry& entry, std::int32_t n) {
  order_ = foUnsorted;
  const std::int32_t old = entry.Count;
  // Counts read from files may add up past 32 bits: they stop at the limit.
  entry.Count = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{old} + n, INT32_MIN, INT32_MAX));
  UpdateTop(old, entry.Count);
}

// Looks a word up without inserting it: the exact index first, then the collated one. Returns 0
// when the word is absent.
std::int32_t THashStrings::CountOf(std::string_view word) const {
  char buffer[kKeyBufferSize];
  const std::string_view key = Key(word, buffer);
  if (!exact_.empty()) {
    if (const Entry* found = exact_[FindExact(key, ExactHash(key))].Target) return found->Count;
  }
  if (collated_.empty()) return 0;
  const std::uint32_t bucket = BucketOf(key);
  const std::uint32_t found = collated_[FindCollated(key, bucket, CollatedHash(key, bucket))].Target;
  return found ? entries_[found - 1].Count : 0;
}

// Asking for the order already in force does nothing. An order other than alphabetical or
// frequency only records itself.
void THashStrings::SortBy(TFreqOrder order) {
  if (order == order_) return;
  if (order == foAlphabetical) {
    // One collation key per entry, then byte comparisons only.
    std::vector<std::pair<CollationKey, Entry*>> keyed;
    keyed.reserve(master_.size());
    for (Entry* e : master_) keyed.emplace_back(language_.SortKey(e->Word, false), e);
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first.Compare(b.first) < 0; });
    for (std::size_t i = 0; i < keyed.size(); ++i) master_[i] = keyed[i].second;
  } else if (order == foFrequency) {
    // std::sort is not stable, so words of equal count come in no set order.
    std::sort(master_.begin(), master_.end(), [](const Entry* a, const Entry* b) { return a->Count > b->Count; });
  }
  order_ = order;
}

// topCapacity_ and order_ are kept.
void THashStrings::Clear() {
  master_.clear();
  entries_.clear();
  exact_.clear();
  exactUsed_ = 0;
  exactKeys_.clear();
  collated_.clear();
  topUsed_ = 0;
}

// top_ is sorted by Value from largest down. The search returns v's index, or the place v would
// take: with values 9, 5, 2 and v 4 it ends at 2.
int THashStrings::FindTop(std::int32_t v, bool& found) const {
  int lo = 0;
  int hi = topUsed_ - 1;
  found = false;
  while (hi >= lo) {
    const int mid = (lo + hi) / 2;
    if (top_[mid].Value == v) {
      found = true;
      return mid;
    }
    if (top_[mid].Value > v)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return lo;
}

// Each slot holds a count value and how many words have it. The old value loses a word and is
// removed when it has none left; the new value gains one or is inserted in order.
void THashStrings::UpdateTop(std::int32_t oldValue, std::int32_t newValue) {
  if (topCapacity_ == 0) return;
  bool found = false;
  if (oldValue != 0) {
    const int i = FindTop(oldValue, found);
    if (found && --top_[i].Words == 0) {
      std::move(top_ + i + 1, top_ + topUsed_, top_ + i);
      --topUsed_;
    }
  }
  const int i = FindTop(newValue, found);
  if (found) {
    ++top_[i].Words;
    return;
  }
  // This value is smaller than every value a full summary keeps.
  if (i >= topCapacity_) return;
  const int last = std::min(topUsed_, topCapacity_ - 1);  // a full summary drops its smallest slot
  std::move_backward(top_ + i, top_ + last, top_ + last + 1);
  top_[i] = {newValue, 1};
  topUsed_ = last + 1;
}

void THashStrings::SetTopCapacity(int n) {
  n = std::clamp(n, 0, kMaxTopCapacity);
  // Growing rebuilds from every entry, since values dropped while they were too small left no
  // record. Shrinking cuts off the smallest values.
  if (n > topCapacity_) {
    topCapacity_ = n;
    topUsed_ = 0;
    for (const Entry* e : master_) UpdateTop(0, e->Count);
  } else {
    topCapacity_ = n;
    topUsed_ = std::min(topUsed_, n);
  }
}

// Returns v's 0-based rank among the kept values, or -1.
int THashStrings::TopRank(std::int32_t v) const {
  bool found = false;
  const int i = FindTop(v, found);
  return found ? i : -1;
}

// All integers are 32-bit little-endian: magic, version and entry count, then for each entry the
// word's length, its bytes and its count, in master_ order. Words are cut to kMaxFileWordLength
// bytes.
void THashStrings::SaveToFile(const std::string& path) const {
  std::string bytes;
  PutInt32(bytes, kMagic);
  PutInt32(bytes, kVersion);
  PutInt32(bytes, static_cast<std::uint32_t>(master_.size()));
  for (const Entry* e : master_) {
    const std::size_t n = std::min(e->Word.size(), kMaxFileWordLength);
    PutInt32(bytes, static_cast<std::uint32_t>(n));
    bytes.append(e->Word, 0, n);
    PutInt32(bytes, static_cast<std::uint32_t>(e->Count));
  }
  WriteFileAtomically(path, bytes, UnableToSaveMessage(path));
}

void THashStrings::LoadFromFile(const std::string& path) {
  Clear();
  const std::string data = ReadRegularFile(path);

  FileReader reader(data);
  std::uint32_t magic = 0, version = 0, n = 0;
  if (!reader.Int32(magic) || !reader.Int32(version) || magic != kMagic || version != kVersion ||
      !reader.Int32(n))
    throw Exception(InvalidFileMessage(path));
  // Any failure, whether a malformed entry or an exception from AddCount, clears the table again
  // so that no partial load remains.
  try {
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint32_t length = 0, count = 0;
      std::string_view word;
      // A count with its top bit set reads as negative and is refused, as is a length above
      // kMaxFileWordLength.
      if (!reader.Int32(length) || length > kMaxFileWordLength || !reader.Bytes(length, word) ||
          !reader.Int32(count) || static_cast<std::int32_t>(count) < 0)
        throw Exception(InvalidFileMessage(path));
      // Words equal under the collator merge, and their counts add.
      AddCount(word, static_cast<std::int32_t>(count));
    }
  } catch (...) {
    Clear();
    throw;
  }
  order_ = foUnsorted;
}

}  // namespace korvane
