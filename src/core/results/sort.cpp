// Comparison of hits and the quicksort of a hit list, with the per-sort
// keys that keep the comparisons down to byte compares.
#include "results/sort.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>
#include <vector>

#include "search/search_state.h"
#include "results/concord_items.h"
#include "results/tag_query.h"

namespace korvane {

namespace {

int Sign(int c) { return (c > 0) - (c < 0); }

bool IsWordKey(std::uint8_t key) { return key <= pc4R; }

// Absent words sort after present ones; absent tag values before them.
int CompareAbsence(bool aPresent, bool bPresent, bool absentFirst) {
  if (aPresent == bPresent) return 0;
  const int absentA = absentFirst ? -1 : 1;
  return aPresent ? -absentA : absentA;
}

// The word with its characters in reverse order, lower-cased when case is
// ignored; comparing two of these byte by byte compares the words by their
// endings, the word that runs out first sorting first.
std::string ReversedWord(const std::string& word, const TSortSettings& settings) {
  std::string reversed(word.rbegin(), word.rend());
  if (settings.IgnoreCase())
    for (char& c : reversed)
      c = static_cast<char>(settings.State().Language.LowerChar(static_cast<unsigned char>(c)));
  return reversed;
}

int CompareBytes(const std::string& a, const std::string& b) { return Sign(a.compare(b)); }

// The quicksort over v[lo..hi]: middle pivot, scans from both ends,
// exchange and step. It recurses into the smaller part and loops on the
// larger one; the parts are disjoint, so which is done first does not
// change the result, and the stack stays shallow on any input.
// Reports the work of a sort: the keys computed, and the hits that the
// quicksort's partitions have passed over, estimated as n·log2(n) in all.
class SortTicker {
 public:
  // Hits between two reports.
  static constexpr std::int64_t kStep = 4096;

  SortTicker(const TSortProgress& progress, std::int64_t total) : progress_(progress), total_(total) {}
  void Add(std::int64_t work) {
    if (!progress_) return;
    done_ += work;
    if (done_ - reported_ < kStep) return;
    reported_ = done_;
    progress_(std::min(done_, total_), total_);
  }

 private:
  const TSortProgress& progress_;
  std::int64_t total_;
  std::int64_t done_ = 0;
  std::int64_t reported_ = 0;
};

template <class Element, class Compare>
void QuickSort(std::vector<Element>& v, std::int32_t lo, std::int32_t hi, Compare& compare,
               SortTicker& ticker) {
  while (lo < hi) {
    ticker.Add(hi - lo + 1);
    std::int32_t i = lo;
    std::int32_t j = hi;
    const Element pivot = v[static_cast<std::size_t>((lo + hi) / 2)];
    do {
      while (compare(v[static_cast<std::size_t>(i)], pivot) < 0) ++i;
      while (compare(v[static_cast<std::size_t>(j)], pivot) > 0) --j;
      if (i <= j) {
        std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) QuickSort(v, lo, j, compare, ticker);
      lo = i;
    } else {
      if (i < hi) QuickSort(v, i, hi, compare, ticker);
      hi = j;
    }
  }
}

// One level of a sort with every hit's key computed in advance, as the rank
// of its key among the distinct keys of the level. The hits' words are ids
// in the word pool, so the distinct values are the distinct ids: each pooled
// form that the level meets has its key (the collation key, or the reversed
// word) made once, the keys are ordered once, and hits then compare small
// integers. Equal keys share a rank, so the ranks compare exactly as the
// keys do, forms that collate equal included.
struct LevelKeys {
  TAdvancedSortColItem Level;
  std::vector<std::uint32_t> Ranks;  // kAbsent where the hit has no value
  static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;
};

LevelKeys ComputeLevelKeys(const TConcordItems& list, TAdvancedSortColItem level,
                           const TSortSettings& settings, SortTicker& ticker) {
  LevelKeys keys{level, {}};
  const bool isWord = IsWordKey(level.Key);
  if (!isWord && level.Key != pcTrackedTag) return keys;  // read from the hit itself
  const LanguageState& language = settings.State().Language;
  const int n = list.Count();
  keys.Ranks.assign(static_cast<std::size_t>(n), LevelKeys::kAbsent);
  // Each hit's word id, and the distinct ids in order of first appearance;
  // slotOf maps an id to its place among them (kAbsent: not met yet).
  const TWordPool& pool = list.WordPool();
  std::vector<std::uint32_t> slotOf(pool.Count() + 1, LevelKeys::kAbsent);
  std::vector<TWordId> values;
  for (int i = 0; i < n; ++i) {
    ticker.Add(1);
    const TConcordItem& item = list.Item(i);
    const TWordId id = isWord ? item.Words[level.Key] : item.TagValue;
    if (id == kNoWord) continue;
    if (slotOf[id] == LevelKeys::kAbsent) {
      slotOf[id] = static_cast<std::uint32_t>(values.size());
      values.push_back(id);
    }
    keys.Ranks[static_cast<std::size_t>(i)] = slotOf[id];
  }
  std::vector<std::string> bytes(values.size());
  for (std::size_t v = 0; v < values.size(); ++v) {
    const std::string value(*pool.Word(values[v]));
    if (!isWord) {
      bytes[v] = language.SortKey(value, settings.IgnoreCase()).Bytes();
    } else {
      const std::string word = settings.Stripped(value);
      bytes[v] = level.Reverse ? ReversedWord(word, settings)
                               : language.SortKey(word, settings.IgnoreCase()).Bytes();
    }
  }
  std::vector<std::uint32_t> order(values.size());
  for (std::size_t v = 0; v < order.size(); ++v) order[v] = static_cast<std::uint32_t>(v);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return bytes[a] < bytes[b]; });
  std::vector<std::uint32_t> rank(values.size());
  std::uint32_t next = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0 && bytes[order[k]] != bytes[order[k - 1]]) ++next;
    rank[order[k]] = next;
  }
  for (std::uint32_t& r : keys.Ranks)
    if (r != LevelKeys::kAbsent) r = rank[r];
  return keys;
}

// Compares hits by the keys computed for the sort.
class KeyComparer {
 public:
  KeyComparer(const TConcordItems& list, const TAdvancedSortColList& levels,
              const TSortSettings& settings, SortTicker& ticker)
      : list_(list) {
    for (const auto& level : levels)
      levels_.push_back(ComputeLevelKeys(list, level, settings, ticker));
  }

  // The levels' keys of every hit packed into one integer, the first level
  // in the highest bits, so that one integer comparison decides what the
  // levels decide in turn: absent values take the rank that CompareAbsence
  // gives them (after every value for words, before every value for tracked
  // tags). Empty when a level is not ranked (order of finding, assigned
  // letter) or the ranks do not fit in 64 bits.
  std::vector<std::uint64_t> PackedKeys() const {
    struct Field {
      const LevelKeys* keys;
      std::uint32_t absent;  // the rank of an absent value
      bool absentFirst;
      int width;
    };
    std::vector<Field> fields;
    int total = 0;
    for (const LevelKeys& keys : levels_) {
      if (keys.Ranks.empty() && list_.Count() > 0) return {};
      std::uint32_t distinct = 0;
      for (const std::uint32_t r : keys.Ranks)
        if (r != LevelKeys::kAbsent) distinct = std::max(distinct, r + 1);
      const bool absentFirst = keys.Level.Key == pcTrackedTag;
      // Values run from 0 to distinct: the ranks, and one more for absence.
      const int width = std::bit_width(distinct);
      total += width;
      if (total > 64) return {};
      fields.push_back({&keys, absentFirst ? 0 : distinct, absentFirst, width});
    }
    std::vector<std::uint64_t> packed(static_cast<std::size_t>(list_.Count()), 0);
    for (const Field& f : fields) {
      for (std::size_t i = 0; i < packed.size(); ++i) {
        const std::uint32_t r = f.keys->Ranks[i];
        const std::uint64_t value = r == LevelKeys::kAbsent ? f.absent : r + (f.absentFirst ? 1 : 0);
        packed[i] = f.width == 0 ? packed[i] : (packed[i] << f.width) | value;
      }
    }
    return packed;
  }

  int operator()(std::int32_t a, std::int32_t b) const {
    for (const LevelKeys& keys : levels_) {
      const int c = CompareLevel(keys, a, b);
      if (c != 0) return c;
    }
    return 0;
  }

 private:
  int CompareLevel(const LevelKeys& keys, std::int32_t a, std::int32_t b) const {
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    switch (keys.Level.Key) {
      case pcOriginalOrder: return Sign(list_.Item(a).Serial - list_.Item(b).Serial);
      case pcDefined: return Sign(int{list_.Item(a).Letter} - int{list_.Item(b).Letter});
      default: break;
    }
    const std::uint32_t ra = keys.Ranks[ua];
    const std::uint32_t rb = keys.Ranks[ub];
    const bool pa = ra != LevelKeys::kAbsent;
    const bool pb = rb != LevelKeys::kAbsent;
    if (!pa || !pb) return CompareAbsence(pa, pb, keys.Level.Key == pcTrackedTag);
    return (ra > rb) - (ra < rb);
  }

  const TConcordItems& list_;
  std::vector<LevelKeys> levels_;
};

// A hit with its packed keys, for the quicksort over keys.
struct KeyedHit {
  std::uint64_t Key;
  std::int32_t Hit;
};

// Compares hits through the collator every time.
class DirectComparer {
 public:
  DirectComparer(const TConcordItems& list, const TAdvancedSortColList& levels,
                 const TSortSettings& settings)
      : list_(list), levels_(levels), settings_(settings) {}
  int operator()(std::int32_t a, std::int32_t b) const {
    return CompareLines(list_.Item(a), list_.Item(b), levels_, settings_, list_.WordPool());
  }

 private:
  const TConcordItems& list_;
  const TAdvancedSortColList& levels_;
  const TSortSettings& settings_;
};

bool UsesTrackedTag(const TAdvancedSortColOptions& options, const TAdvancedSortColList* custom) {
  if (options.FirstKey == pcTrackedTag || options.SecondKey == pcTrackedTag ||
      options.ThirdKey == pcTrackedTag)
    return true;
  if (custom == nullptr) return false;
  for (const auto& item : *custom)
    if (item.Key == pcTrackedTag) return true;
  return false;
}

void UpdateTagValues(TConcordItems& list, const std::string& tagName, const TTagQuery& tags) {
  int found = -1;
  for (int i = 0; i < tags.TrackedTagCount(); ++i) {
    if (tags.TrackedTagName(i) == tagName) {
      found = i;
      break;
    }
  }
  if (found == list.TagIndex) return;
  list.TagIndex = found;
  if (found >= 0) list.FillTags(tags);
}

// Clears the list's reference to the customised sequence when the sort
// ends, however it ends: the sequence belongs to the caller.
class CustomKeysScope {
 public:
  CustomKeysScope(TConcordItems& list, const TAdvancedSortColList* custom) : list_(list) {
    list_.CustomKeys = custom;
  }
  ~CustomKeysScope() { list_.CustomKeys = nullptr; }
  CustomKeysScope(const CustomKeysScope&) = delete;
  CustomKeysScope& operator=(const CustomKeysScope&) = delete;

 private:
  TConcordItems& list_;
};

}  // namespace

TSortSettings::TSortSettings(const SearchState& state)
    : state_(state),
      ignoreCase_(state.ConcordConfig.IgnoreCase),
      skipping_(state.ConcordConfig.UseSkipEqualChars && !state.ConcordConfig.SkippingChars.empty()) {
  for (unsigned char c : state.ConcordConfig.SkippingChars) skipChar_[c] = true;
}

std::string TSortSettings::Stripped(const std::string& word) const {
  if (!skipping_) return word;
  std::string result;
  result.reserve(word.size());
  for (char c : word)
    if (!skipChar_[static_cast<unsigned char>(c)]) result.push_back(c);
  return result;
}

int CompareItems(const TConcordItem& a, const TConcordItem& b, std::uint8_t key, bool reverse,
                 const TSortSettings& settings, const TWordPool& words) {
  const LanguageState& language = settings.State().Language;
  switch (key) {
    case pcOriginalOrder: return Sign(a.Serial - b.Serial);
    case pcDefined: return Sign(int{a.Letter} - int{b.Letter});
    case pcTrackedTag: {
      const std::optional<std::string_view> ta = words.Word(a.TagValue);
      const std::optional<std::string_view> tb = words.Word(b.TagValue);
      if (!ta || !tb) return CompareAbsence(ta.has_value(), tb.has_value(), true);
      return language.CompareStr(*ta, *tb, settings.IgnoreCase());
    }
    default: break;
  }
  if (!IsWordKey(key)) return 0;
  const std::optional<std::string_view> wa = words.Word(a.Words[key]);
  const std::optional<std::string_view> wb = words.Word(b.Words[key]);
  if (!wa || !wb) return CompareAbsence(wa.has_value(), wb.has_value(), false);
  const std::string sa = settings.Stripped(std::string(*wa));
  const std::string sb = settings.Stripped(std::string(*wb));
  if (reverse) return CompareBytes(ReversedWord(sa, settings), ReversedWord(sb, settings));
  return language.CompareStr(sa, sb, settings.IgnoreCase());
}

TAdvancedSortColList SortLevels(const TAdvancedSortColOptions& options,
                                const TAdvancedSortColList* custom) {
  if (custom != nullptr) return *custom;
  TAdvancedSortColList levels;
  const TAdvancedSortColItem keys[] = {{options.FirstKey, options.FirstReverse},
                                       {options.SecondKey, options.SecondReverse},
                                       {options.ThirdKey, options.ThirdReverse}};
  for (const auto& key : keys)
    if (key.Key != pcUnsorted) levels.push_back(key);
  return levels;
}

int CompareLines(const TConcordItem& a, const TConcordItem& b, const TAdvancedSortColList& levels,
                 const TSortSettings& settings, const TWordPool& words) {
  for (const auto& level : levels) {
    const int c = CompareItems(a, b, level.Key, level.Reverse, settings, words);
    if (c != 0) return c;
  }
  return 0;
}

void SortConcordance(TConcordItems& list, const TAdvancedSortColOptions& options,
                     const TAdvancedSortColList* custom, const TTagQuery& tags,
                     const SearchState& state, TSortMethod method,
                     const TSortProgress& progress) {
  list.SortKeys = {TSortKey{options.FirstKey, options.FirstReverse},
                   TSortKey{options.SecondKey, options.SecondReverse},
                   TSortKey{options.ThirdKey, options.ThirdReverse}};
  CustomKeysScope scope(list, custom);
  if (UsesTrackedTag(options, custom) && !options.TagName.empty())
    UpdateTagValues(list, options.TagName, tags);

  const int n = list.Count();
  if (n < 2) return;
  const TSortSettings settings(state);
  const TAdvancedSortColList levels = SortLevels(options, custom);
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  const auto log2n = static_cast<std::int64_t>(std::bit_width(static_cast<unsigned>(n)));
  SortTicker ticker(progress, static_cast<std::int64_t>(n) * (static_cast<std::int64_t>(levels.size()) + log2n));
  if (method == TSortMethod::PrecomputedKeys) {
    KeyComparer compare(list, levels, settings, ticker);
    const std::vector<std::uint64_t> packed = compare.PackedKeys();
    if (packed.empty()) {
      QuickSort(order, 0, n - 1, compare, ticker);
    } else {
      // The same quicksort over (key, hit) pairs: it makes the same moves,
      // and its comparisons read neighbouring memory instead of two ranks
      // per level at random places.
      std::vector<KeyedHit> keyed(static_cast<std::size_t>(n));
      for (std::size_t i = 0; i < keyed.size(); ++i) keyed[i] = {packed[i], static_cast<std::int32_t>(i)};
      auto compareKeyed = [](const KeyedHit& a, const KeyedHit& b) { return (a.Key > b.Key) - (a.Key < b.Key); };
      QuickSort(keyed, 0, n - 1, compareKeyed, ticker);
      for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].Hit;
    }
  } else {
    DirectComparer compare(list, levels, settings);
    QuickSort(order, 0, n - 1, compare, ticker);
  }
  list.Rearrange(order);
}

TAdvancedSortColOptions MenuSortOptions(const TAdvancedSortColOptions& base, std::uint8_t first,
                                        std::uint8_t second) {
  TAdvancedSortColOptions options = base;
  options.FirstKey = first;
  options.SecondKey = second;
  options.ThirdKey = pcUnsorted;
  options.FirstReverse = options.SecondReverse = options.ThirdReverse = false;
  return options;
}

bool SortIsRedundant(const TAdvancedSortColOptions& next, const TAdvancedSortColOptions& last,
                     bool customGiven) {
  if (customGiven) return false;
  const std::uint8_t keys[] = {next.FirstKey, next.SecondKey, next.ThirdKey};
  if (next.FirstKey != last.FirstKey || next.SecondKey != last.SecondKey ||
      next.ThirdKey != last.ThirdKey || next.FirstReverse != last.FirstReverse ||
      next.SecondReverse != last.SecondReverse || next.ThirdReverse != last.ThirdReverse)
    return false;
  bool tracked = false;
  for (std::uint8_t key : keys) {
    if (key == pcDefined) return false;
    tracked = tracked || key == pcTrackedTag;
  }
  return !tracked || next.TagName == last.TagName;
}

}  // namespace korvane
