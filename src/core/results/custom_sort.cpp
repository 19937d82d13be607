// Parsing of the customised key text. Items are read left to right; an item
// after "-" closes a range that starts at the item before it.
#include "results/custom_sort.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/host.h"

namespace korvane {

namespace {

// Each item holds a caption, a key code and the name typed in customised text. The names are lower
// case because the text is lowered before matching. Table order is what a range walks through, so
// "2l-1r" covers 2L, 1L, the search term and 1R. "Unsorted" has an empty name and can never be
// typed.
constexpr TSortModeItem kSortItems[] = {
    {"4L", 1, "4l"},           {"3L", 2, "3l"},         {"2L", 3, "2l"},
    {"1L", 4, "1l"},           {"Search term", 0, "0"}, {"1R", 5, "1r"},
    {"2R", 6, "2r"},           {"3R", 7, "3r"},         {"4R", 8, "4r"},
    {"Defined", 11, "def"},    {"Tracked tag", 12, "tag"}, {"Original order", 9, "orig"},
    {"Unsorted", 10, ""},
};

// Collocation positions run left to right with "None" last, and customised collocation text must
// name them in this order.
constexpr TSortModeItem kCollocationItems[] = {
    {"4L", 1, "4l"}, {"3L", 2, "3l"},         {"2L", 3, "2l"}, {"1L", 4, "1l"},
    {"Search term", 0, "0"}, {"1R", 5, "1r"}, {"2R", 6, "2r"}, {"3R", 7, "3r"},
    {"4R", 8, "4r"}, {"None", 10, ""},
};

enum class TParseError { UnknownItem, DuplicatedItem, InvalidOrder };

// The message of a parse error in a mode.
std::string ParseErrorText(TParseError error, TCustomTextMode mode) {
  const std::string what = mode == TCustomTextMode::Sort ? "Sort" : "Collocation";
  switch (error) {
    case TParseError::UnknownItem: return "Unknown item in Customised " + what + ".";
    case TParseError::DuplicatedItem: return "Duplicated Item in Customised " + what + ".";
    case TParseError::InvalidOrder: return InvalidCollocationOrderMessage();
  }
  return {};
}

struct ParseFailure {
  TParseError Error;
  int Position;
};

class CustomTextParser {
 public:
  CustomTextParser(TCustomTextMode mode, TAdvancedSortColList& list)
      : mode_(mode), items_(mode == TCustomTextMode::Sort ? SortModeItems() : CollocationModeItems()),
        list_(list) {}

  // Reads the lower-cased text; returns the first failure, if any.
  std::optional<ParseFailure> Run(const std::string& text) {
    // The text is cut at every ',' and '-', and each piece is told whether a '-' stood before it:
    // "1l-1r,def" gives "1l", then "1r" closing a range, then "def". An empty piece, as after a
    // trailing comma, fails as an unknown item.
    std::size_t start = 0;
    bool closesRange = false;
    while (true) {
      std::size_t end = text.find_first_of(",-", start);
      if (end == std::string::npos) end = text.size();
      if (auto failure = Item(text, start, end, closesRange)) return failure;
      if (end == text.size()) return std::nullopt;
      closesRange = text[end] == '-';
      start = end + 1;
    }
  }

 private:
  std::optional<ParseFailure> Item(const std::string& text, std::size_t start, std::size_t end,
                                   bool closesRange) {
    std::size_t first = start;
    while (first < end && text[first] == ' ') ++first;
    std::size_t last = end;
    while (last > first && text[last - 1] == ' ') --last;
    std::string name = text.substr(first, last - first);
    bool reverse = false;
    // In sort mode, a trailing 'r' marks reverse on a three-character name that starts with a
    // digit ("2lr") or on "0r". "1r" keeps its 'r' and means position 1R.
    if (mode_ == TCustomTextMode::Sort && !name.empty() &&
        std::isdigit(static_cast<unsigned char>(name[0])) && name.back() == 'r' &&
        ((name.size() == 2 && name[0] == '0') || name.size() == 3)) {
      reverse = true;
      name.pop_back();
    }
    const int index = IndexOf(name);
    // An unknown name is reported at its first non-space character; failures from Add report the
    // start of the raw piece.
    if (index < 0) return ParseFailure{TParseError::UnknownItem, static_cast<int>(first)};

    const int addPosition = static_cast<int>(start);
    // A range adds each item after the one before the '-' up to this one, in either direction,
    // with that earlier item's reverse flag; the closing item's own suffix is ignored. For
    // example, "1l-1r" adds the search term and 1R after 1L. The end of a range becomes the start
    // of any range that follows.
    if (closesRange && previous_ >= 0) {
      const int step = index > previous_ ? 1 : -1;
      for (int i = previous_; i != index;) {
        i += step;
        if (auto failure = Add(i, previousReverse_, addPosition)) return failure;
      }
      previous_ = index;
      return std::nullopt;
    }
    if (auto failure = Add(index, reverse, addPosition)) return failure;
    previousReverse_ = reverse;
    previous_ = index;
    return std::nullopt;
  }

  int IndexOf(const std::string& name) const {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (name == items_[i].Name) return static_cast<int>(i);
    return -1;
  }

  std::optional<ParseFailure> Add(int index, bool reverse, int position) {
    const std::uint8_t code = items_[static_cast<std::size_t>(index)].Code;
    // A code already in the list counts as a duplicate, whether it was added alone or by a range.
    // In collocation mode each item must also lie to the right of the last one added, so "1r-1l"
    // fails on order.
    if (std::any_of(list_.begin(), list_.end(), [&](const auto& item) { return item.Key == code; }))
      return ParseFailure{TParseError::DuplicatedItem, position};
    if (mode_ == TCustomTextMode::Collocation && lastAdded_ >= 0 && index <= lastAdded_)
      return ParseFailure{TParseError::InvalidOrder, position};
    list_.push_back({code, reverse});
    lastAdded_ = index;
    return std::nullopt;
  }

  TCustomTextMode mode_;
  std::span<const TSortModeItem> items_;
  TAdvancedSortColList& list_;
  int previous_ = -1;  // list index of the item before a "-"
  bool previousReverse_ = false;
  int lastAdded_ = -1;
};

}  // namespace

std::span<const TSortModeItem> SortModeItems() { return kSortItems; }
std::span<const TSortModeItem> CollocationModeItems() { return kCollocationItems; }

bool ParseCustomText(const std::string& text, TCustomTextMode mode, Host* host,
                     int& errorPosition, TAdvancedSortColList& list) {
  // Blank text gives false with position 0 and no message. The list fills as parsing goes, so
  // after a failure it keeps the items read before the failing one. Lowering the text makes names
  // case-insensitive.
  list.clear();
  errorPosition = 0;
  if (text.find_first_not_of(' ') == std::string::npos) return false;
  std::string lowered = text;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto failure = CustomTextParser(mode, list).Run(lowered);
  if (!failure) return true;
  errorPosition = failure->Position;
  if (host != nullptr) host->ShowError(ParseErrorText(failure->Error, mode));
  return false;
}

// 10 marks an unset level and is never a duplicate. The result is the first level that repeats an
// earlier one: (1, 1, 10) gives 2, (1, 2, 1) gives 3, and (10, 10, 10) gives 0.
int DuplicatedSortKey(std::uint8_t first, std::uint8_t second, std::uint8_t third) {
  constexpr std::uint8_t kUnset = 10;
  if (second != kUnset && second == first) return 2;
  if (third != kUnset && (third == first || third == second)) return 3;
  return 0;
}

std::string DuplicatedSortItemMessage() { return "Duplicated sort item."; }

std::string DuplicatedCollocationItemMessage() { return "Duplicated collocation item."; }

std::string InvalidCollocationOrderMessage() { return "Invalid order in Customised Collocation."; }

int CheckCollocationPositions(std::uint8_t first, std::uint8_t second, std::uint8_t third,
                              std::string& message, TAdvancedSortColList& list) {
  list.clear();
  if (const int level = DuplicatedSortKey(first, second, third); level != 0) {
    message = DuplicatedCollocationItemMessage();
    return level;
  }
  // The place of a code in the collocation list; "None" is its last item.
  const auto place = [](std::uint8_t code) {
    const auto items = CollocationModeItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Code == code) return static_cast<int>(i);
    // A code not in the list sorts after every item.
    return static_cast<int>(items.size());
  };
  constexpr std::uint8_t kNone = 10;
  // Each level is checked against its place in the list. With the second level unset but the third
  // set, the third is compared with the place of "None", the last item, so (4L, None, 1R) fails;
  // any order failure reports level 2.
  if ((second != kNone && place(second) <= place(first)) || (third != kNone && place(third) <= place(second))) {
    message = InvalidCollocationOrderMessage();
    return 2;
  }
  // The list is filled only on success, with unset levels left out and no reverse flag.
  for (std::uint8_t code : {first, second, third})
    if (code != kNone) list.push_back(TAdvancedSortColItem{code, false});
  return 0;
}

}  // namespace korvane
