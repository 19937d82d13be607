// The headings list (editor rules, lookup without case, configuration),
// the headings/contexts search options and the combo-box histories.
#include "search/headings.h"

#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "base/scripted_host.h"
#include "base/field_text.h"
#include "search/heading_context_search.h"
#include "language/language.h"

namespace korvane {
namespace {

// Builds a heading whose name and head-start marker can vary, with fixed head-stop, text-start and
// text-stop markers.
THeading Heading(const std::string& name, const std::string& marker = "<h>") {
  return THeading{name, {marker, "</h>", "<t>", "</t>"}};
}

// Every test starts with "Chapter" and "Section" in the list, both added through Accept with index
// -1, which means a new entry.
class HeadingsTest : public ::testing::Test {
 protected:
  HeadingsTest() : language(config, 0x0407) {
    EXPECT_TRUE(list.Accept(host, language, -1, Heading("Chapter")));
    EXPECT_TRUE(list.Accept(host, language, -1, Heading("Section")));
  }
  std::vector<std::string> Names() const { return list.Names(); }

  ConcordConfig config;
  LanguageState language;
  ScriptedHost host;
  HeadingsList list;
};

// An index of -1 adds a heading; any other index edits that entry. Names are trimmed ("  Verse "
// is stored as "Verse"). A name equal, ignoring case, to another entry is refused with a warning
// that quotes the name as typed. An edited entry is moved to the end of the list, even when it
// keeps its own name.
TEST_F(HeadingsTest, EditorAcceptsUniqueNamesOnly) {
  struct Case {
    int editedIndex;
    THeading heading;
    std::vector<std::string> names;  // afterwards
    const char* warning;             // nullptr: accepted
  };
  const Case cases[] = {
      {-1, Heading("Verse"), {"Chapter", "Section", "Verse"}, nullptr},
      {-1, Heading("  Verse "), {"Chapter", "Section", "Verse"}, nullptr},
      {-1, Heading("chapter"), {"Chapter", "Section"}, "Heading with name \"chapter\" already exists."},
      {0, Heading("SECTION"), {"Chapter", "Section"}, "Heading with name \"SECTION\" already exists."},
      {0, Heading("Chapter", "<c>"), {"Section", "Chapter"}, nullptr},  // own name, new markers
      {0, Heading("Book"), {"Section", "Book"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading.Name);
    // The list is rebuilt and the messages are cleared for each case, so each case starts from the
    // same two headings and counts only its own warning.
    list.Clear();
    list.Accept(host, language, -1, Heading("Chapter"));
    list.Accept(host, language, -1, Heading("Section"));
    host.messages.clear();

    // Accept returns true exactly when no warning is expected.
    EXPECT_EQ(list.Accept(host, language, c.editedIndex, c.heading), c.warning == nullptr);
    EXPECT_EQ(Names(), c.names);
    if (c.warning) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, c.warning);
      EXPECT_EQ(host.messages[0].kind, TMsgDlgType::mtWarning);
    } else {
      EXPECT_TRUE(host.messages.empty());
    }
  }
  // The last case left "Book" in the list with the helper's "<h>" head start, which the lookup
  // must return.
  THeadRecord record;
  ASSERT_TRUE(list.Lookup("Book", language, record));
  EXPECT_EQ(record.HeadStart, "<h>");
}

// The markers keep their leading spaces and '#' just as typed, while MarkerText shows "<h1>#" as
// "<h1> ". Lookup and IndexOf find the name when it is written in another case. The new heading is
// at index 2, after the two from the fixture.
TEST_F(HeadingsTest, MarkersAreKeptAsTypedAndLookupIgnoresCase) {
  list.Accept(host, language, -1, THeading{"\xDC" "berschrift", {"<h1>#", " </h1>", "<t>", "</t>"}});
  THeadRecord record{"untouched", "", "", ""};
  // A failed lookup must leave the caller's record untouched.
  EXPECT_FALSE(list.Lookup("Missing", language, record));
  EXPECT_EQ(record.HeadStart, "untouched");
  ASSERT_TRUE(list.Lookup("\xDC" "BERSCHRIFT", language, record));
  EXPECT_EQ(record, (THeadRecord{"<h1>#", " </h1>", "<t>", "</t>"}));
  EXPECT_EQ(MarkerText(record.HeadStart), "<h1> ");
  EXPECT_EQ(list.IndexOf("\xFC" "berschrift", language), 2);
}

// The name and every marker must be non-empty after trimming; a name or marker made only of spaces
// counts as missing.
TEST_F(HeadingsTest, OkNeedsEveryFieldAfterTrimming) {
  EXPECT_TRUE(HeadingFieldsComplete(Heading("Verse")));
  EXPECT_FALSE(HeadingFieldsComplete(Heading("   ")));
  EXPECT_FALSE(HeadingFieldsComplete(Heading("Verse", " ")));
  EXPECT_FALSE(HeadingFieldsComplete(THeading{"Verse", {"<h>", "</h>", "<t>", ""}}));
}

// The scripted answers are used in order. The first ask gets No and removes nothing; the second
// gets Yes and removes the heading. Each ask shows a warning with No focused.
TEST_F(HeadingsTest, RemoveAsksFirst) {
  host.answers = {TModalResult::mrNo, TModalResult::mrYes};
  EXPECT_FALSE(list.AskRemove(host, 0));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Chapter", "Section"}));
  EXPECT_TRUE(list.AskRemove(host, 0));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Section"}));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "Remove \"Chapter\"?");
  EXPECT_EQ(host.messages[0].kind, TMsgDlgType::mtWarning);
  EXPECT_EQ(host.messages[0].focused, TMsgDlgBtn::mbNo);
}

// Of six listed names, "NoStop" has no TextStop, "Empty" has an empty HeadStart, "Missing" has no
// section, and "CHAPTER" repeats "Chapter" ignoring case. Only the complete, unique headings
// "Chapter" and "Scene" are loaded.
TEST_F(HeadingsTest, ConfigurationLoadsCompleteHeadingsOnly) {
  IniFile ini("unused.ini");
  ini.WriteString("Headings", "NamesCount", "6");
  const char* names[] = {"Chapter", "NoStop", "Empty", "Missing", "CHAPTER", "Scene"};
  for (int i = 0; i < 6; ++i) ini.WriteString("Headings", "Names" + std::to_string(i), names[i]);
  auto markers = [&](const std::string& name, const char* headStart, const char* textStop) {
    ini.WriteString("Heading." + name, "HeadStart", headStart);
    ini.WriteString("Heading." + name, "HeadStop", "</h>");
    ini.WriteString("Heading." + name, "TextStart", "<t>");
    if (textStop) ini.WriteString("Heading." + name, "TextStop", textStop);
  };
  markers("Chapter", "<c>", "</t>");
  markers("NoStop", "<n>", nullptr);
  markers("Empty", "", "</t>");
  markers("Scene", "<s>#", "</t>");

  HeadingsList loaded;
  loaded.Read(ini, language);
  EXPECT_EQ(loaded.Names(), (std::vector<std::string>{"Chapter", "Scene"}));

  // Writing and reading back gives the same items, and the '#' in a marker is written as typed.
  IniFile written("unused.ini");
  loaded.Write(written);
  HeadingsList again;
  again.Read(written, language);
  EXPECT_EQ(again.Items(), loaded.Items());
  EXPECT_EQ(written.ReadString("Heading.Scene", "HeadStart", ""), "<s>#");

  // Reading a configuration with no headings empties a list that already held some.
  IniFile empty("unused.ini");
  again.Read(empty, language);
  EXPECT_EQ(again.Count(), 0);
}

// A name found ignoring case gives its index. An unknown name falls back to the first entry, and
// an empty list gives -1.
TEST_F(HeadingsTest, HeadingChoiceFollowsLastHeading) {
  EXPECT_EQ(SelectedHeadingIndex(list, "section", language), 1);
  EXPECT_EQ(SelectedHeadingIndex(list, "Gone", language), 0);
  EXPECT_EQ(SelectedHeadingIndex(HeadingsList(), "Chapter", language), -1);
}

// Read replaces each history instead of merging: the stale right history is gone, because none was
// written.
TEST(HeadingContextSearch, HistoriesAndLastHeadingRoundTrip) {
  HeadingContextSearch options;
  options.HeadingHistory = {"<h1>", "<h2>"};
  options.LeftHistory = {"left"};
  options.LastHeading = "Chapter";
  IniFile ini("unused.ini");
  options.Write(ini);

  HeadingContextSearch read;
  read.RightHistory = {"stale"};
  read.Read(ini);
  EXPECT_EQ(read.HeadingHistory, options.HeadingHistory);
  EXPECT_EQ(read.LeftHistory, options.LeftHistory);
  EXPECT_TRUE(read.RightHistory.empty());
  EXPECT_EQ(read.LastHeading, "Chapter");
}

// AddToHistory returns the trimmed text and puts it first. A new text is inserted at the top. A
// text already present, but not first, swaps places with the first entry. A text that is already
// first, or that is blank, leaves the history as it was.
TEST(FieldText, HistoryMovesTheTextToTheTop) {
  struct Case {
    std::vector<std::string> before;
    const char* typed;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{"a", "b"}, "c", {"c", "a", "b"}},
      {{"a", "b", "c"}, " c ", {"c", "b", "a"}},  // exchanged with the first entry
      {{"a", "b"}, "a", {"a", "b"}},
      {{"a"}, "   ", {"a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> history = c.before;
    EXPECT_EQ(AddToHistory(history, c.typed), TrimField(c.typed));
    EXPECT_EQ(history, c.after) << c.typed;
  }
}

}  // namespace
}  // namespace korvane
