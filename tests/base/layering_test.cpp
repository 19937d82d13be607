// Keeps the folders of src/ in their layers. The table of which folder may
// include which lives in docs/architecture.md, and this test reads it from
// there, so that the page and the check cannot drift apart. Every
// `#include "..."` under src/ is checked against it; src/core may include no
// Qt header at all. Includes the page lists as known exceptions are allowed
// until the piece that removes them lands, and an exception that is no longer
// needed fails too, so the list stays true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The table: each folder with the folders it may include besides itself.
struct LayerTable {
  std::map<std::string, std::set<std::string>> mayInclude;
  // Known exceptions: source file (from the top of the repository, e.g.
  // "src/core/corpus/buf_stream.h") -> headers it may still include against
  // the table.
  std::map<std::string, std::set<std::string>> exceptions;
};

// One `#include` of a source file under src/.
struct IncludeLine {
  std::string file;  // relative to src/, e.g. "core/corpus/buf_stream.h"
  int line = 0;
  std::string header;  // as written
  bool quoted = true;  // "..." rather than <...>
};

// The names written in backquotes in one cell of a table row.
std::vector<std::string> QuotedNames(const std::string& cell) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while ((at = cell.find('`', at)) != std::string::npos) {
    std::size_t end = cell.find('`', at + 1);
    if (end == std::string::npos) break;
    names.push_back(cell.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return names;
}

std::string WithoutSlash(std::string folder) {
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream in(row.substr(1));
  std::string cell;
  while (std::getline(in, cell, '|')) cells.push_back(cell);
  return cells;
}

// Reads the rows of the sections "## Layers" (folder | may include | ...)
// and "## Known exceptions" (header | included from | ...).
LayerTable ParseLayerTable(std::istream& page) {
  LayerTable table;
  std::string line, section;
  while (std::getline(page, line)) {
    if (line.rfind("## ", 0) == 0) section = line.substr(3);
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells = Cells(line);
    if (cells.size() < 2) continue;
    std::vector<std::string> first = QuotedNames(cells[0]);
    if (first.size() != 1) continue;
    if (section == "Layers") {
      std::set<std::string>& allowed = table.mayInclude[WithoutSlash(first[0])];
      for (const std::string& name : QuotedNames(cells[1])) allowed.insert(WithoutSlash(name));
    } else if (section == "Known exceptions") {
      for (const std::string& file : QuotedNames(cells[1])) table.exceptions[file].insert(first[0]);
    }
  }
  return table;
}

// The folder of the table that holds path (a path relative to src/core, or
// an include as written): the longest folder that is a prefix of it.
std::string FolderOf(const LayerTable& table, const std::string& path) {
  std::string best;
  for (const auto& [folder, allowed] : table.mayInclude) {
    if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
  }
  return best;
}

// The folder of a source file: src/core/<folder>/..., src/gui/... is gui,
// src/cli/... is cli.
std::string SourceFolder(const LayerTable& table, const std::string& file) {
  if (file.rfind("core/", 0) == 0) return FolderOf(table, file.substr(5));
  return FolderOf(table, file);
}

bool IsQtHeader(const std::string& header) {
  return header.size() >= 2 && header[0] == 'Q' && (std::isupper(static_cast<unsigned char>(header[1])) ||
                                                      header[1] == 't');
}

std::string Allowed(const LayerTable& table, const std::string& folder) {
  std::string text = folder + "/";
  for (const std::string& other : table.mayInclude.at(folder)) text += ", " + other + "/";
  return text;
}

// The broken rules, one message per include, and the exceptions that were
// used (file -> header).
struct CheckResult {
  std::vector<std::string> messages;
  std::set<std::pair<std::string, std::string>> usedExceptions;
};

CheckResult CheckIncludes(const LayerTable& table, const std::vector<IncludeLine>& includes) {
  CheckResult result;
  for (const IncludeLine& include : includes) {
    std::string where = "src/" + include.file + ":" + std::to_string(include.line) + ": ";
    bool inCore = include.file.rfind("core/", 0) == 0;
    if (inCore && IsQtHeader(include.header)) {
      result.messages.push_back(where + "the core includes the Qt header <" + include.header +
                                ">; the core has no Qt (docs/architecture.md)");
      continue;
    }
    if (!include.quoted) continue;
    std::string from = SourceFolder(table, include.file);
    if (from.empty()) {
      result.messages.push_back(where + "the file lies in no folder of the table in docs/architecture.md");
      continue;
    }
    // A bare name is a header beside the file.
    std::string to = include.header.find('/') == std::string::npos ? from : FolderOf(table, include.header);
    if (to.empty()) {
      result.messages.push_back(where + "includes \"" + include.header +
                                "\", which lies in no folder of the table in docs/architecture.md");
      continue;
    }
    if (to == from || table.mayInclude.at(from).count(to)) continue;
    auto excepted = table.exceptions.find("src/" + include.file);
    if (excepted != table.exceptions.end() && excepted->second.count(include.header)) {
      result.usedExceptions.insert({"src/" + include.file, include.header});
      continue;
    }
    result.messages.push_back(where + from + "/ includes \"" + include.header + "\" of " + to + "/, but " +
                              from + "/ may include only " + Allowed(table, from) +
                              " (docs/architecture.md, Layers)");
  }
  return result;
}

// The folders that folder reaches through the table, itself excluded.
bool Reaches(const LayerTable& table, const std::string& from, const std::string& to,
             std::set<std::string>& seen) {
  for (const std::string& next : table.mayInclude.at(from)) {
    if (next == to) return true;
    if (!table.mayInclude.count(next) || !seen.insert(next).second) continue;
    if (Reaches(table, next, to, seen)) return true;
  }
  return false;
}

std::vector<IncludeLine> IncludesUnder(const fs::path& src) {
  std::vector<IncludeLine> includes;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::size_t at = text.find_first_not_of(" \t");
      if (at == std::string::npos || text[at] != '#') continue;
      at = text.find_first_not_of(" \t", at + 1);
      if (at == std::string::npos || text.compare(at, 7, "include") != 0) continue;
      at = text.find_first_of("\"<", at + 7);
      if (at == std::string::npos) continue;
      std::size_t end = text.find(text[at] == '"' ? '"' : '>', at + 1);
      if (end == std::string::npos) continue;
      includes.push_back({fs::relative(entry.path(), src).generic_string(), number,
                          text.substr(at + 1, end - at - 1), text[at] == '"'});
    }
  }
  std::sort(includes.begin(), includes.end(),
            [](const IncludeLine& a, const IncludeLine& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
  return includes;
}

LayerTable ProjectTable() {
  std::ifstream page(fs::path(KORVANE_SOURCE_ROOT) / "docs" / "architecture.md");
  EXPECT_TRUE(page) << "cannot read docs/architecture.md";
  return ParseLayerTable(page);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The checker itself, on a small table: what it must let through and what it
// must stop.
TEST(LayeringTest, CheckerFindsEachKindOfBreak) {
  std::istringstream page(
      "## Layers\n"
      "| Folder | May include | Owns |\n"
      "|---|---|---|\n"
      "| `base/` | — | floor |\n"
      "| `search/regex/` | — | engine |\n"
      "| `corpus/` | `base/` | texts |\n"
      "| `search/` | `base/`, `corpus/`, `search/regex/` | scan |\n"
      "| `gui/` | `base/`, `corpus/`, `search/`, `search/regex/` | windows |\n"
      "| `cli/` | `base/`, `corpus/`, `search/`, `search/regex/` | tool |\n"
      "## Known exceptions\n"
      "| `search/scan.h` | `src/core/corpus/old.cpp` | why | fix |\n");
  LayerTable table = ParseLayerTable(page);
  struct Case {
    IncludeLine include;
    bool broken;
    bool excepted;
  } cases[] = {
      {{"core/search/scan.cpp", 1, "corpus/reader.h"}, false, false},       // downward
      {{"core/search/scan.cpp", 1, "search/regex/regex.h"}, false, false},  // a sub-folder below
      {{"core/search/scan.cpp", 1, "search/scan.h"}, false, false},         // its own folder
      {{"cli/main.cpp", 1, "commands.h"}, false, false},                    // beside the file
      {{"core/corpus/reader.h", 7, "search/scan.h"}, true, false},          // upward
      {{"core/search/regex/regex.h", 1, "search/scan.h"}, true, false},     // the engine stands alone
      {{"core/base/errors.h", 1, "corpus/reader.h"}, true, false},          // the floor includes nothing
      {{"core/corpus/old.cpp", 3, "search/scan.h"}, false, true},           // a listed exception
      {{"core/corpus/old.cpp", 4, "search/other.h"}, true, false},          // ... for that header only
      {{"gui/app/form.cpp", 1, "cli/commands.h"}, true, false},             // gui and cli apart
      {{"cli/main.cpp", 1, "gui/app/form.h"}, true, false},
      {{"core/corpus/reader.cpp", 1, "QString", false}, true, false},       // Qt in the core
      {{"core/corpus/reader.cpp", 1, "QtCore/QFile", false}, true, false},
      {{"core/corpus/reader.cpp", 1, "queue", false}, false, false},
      {{"gui/app/form.cpp", 1, "QWidget", false}, false, false},
      {{"core/corpus/reader.h", 1, "nowhere/thing.h"}, true, false},        // an unknown folder
      {{"core/misc/thing.h", 1, "base/errors.h"}, true, false},             // a folder not in the table
  };
  for (const Case& c : cases) {
    CheckResult result = CheckIncludes(table, {c.include});
    EXPECT_EQ(result.messages.size(), c.broken ? 1u : 0u) << c.include.file << " -> " << c.include.header;
    EXPECT_EQ(result.usedExceptions.size(), c.excepted ? 1u : 0u) << c.include.file;
  }
  CheckResult upward = CheckIncludes(table, {{"core/corpus/reader.h", 7, "search/scan.h"}});
  ASSERT_EQ(upward.messages.size(), 1u);
  EXPECT_EQ(upward.messages[0],
            "src/core/corpus/reader.h:7: corpus/ includes \"search/scan.h\" of search/, but corpus/ may "
            "include only corpus/, base/ (docs/architecture.md, Layers)");
}

TEST(LayeringTest, TableHasNoCyclesAndNamesOnlyItsFolders) {
  LayerTable table = ProjectTable();
  ASSERT_FALSE(table.mayInclude.empty()) << "docs/architecture.md has no Layers table";
  for (const char* folder : {"base", "corpus", "search", "app", "gui", "cli"}) {
    EXPECT_TRUE(table.mayInclude.count(folder)) << folder << "/ has no row";
  }
  for (const auto& [folder, allowed] : table.mayInclude) {
    for (const std::string& other : allowed) {
      EXPECT_TRUE(table.mayInclude.count(other)) << folder << "/ may include " << other << "/, which has no row";
    }
    std::set<std::string> seen;
    EXPECT_FALSE(Reaches(table, folder, folder, seen)) << folder << "/ reaches itself through the table";
  }
  EXPECT_FALSE(table.mayInclude.at("gui").count("cli"));
  EXPECT_FALSE(table.mayInclude.at("cli").count("gui"));
}

TEST(LayeringTest, EveryIncludeUnderSrcFollowsTheTable) {
  LayerTable table = ProjectTable();
  ASSERT_FALSE(table.mayInclude.empty());
  std::vector<IncludeLine> includes = IncludesUnder(fs::path(KORVANE_SOURCE_ROOT) / "src");
  ASSERT_GT(includes.size(), 100u) << "the sources were not found";
  CheckResult result = CheckIncludes(table, includes);
  EXPECT_TRUE(result.messages.empty()) << Joined(result.messages);

  std::vector<std::string> stale;
  for (const auto& [file, headers] : table.exceptions) {
    for (const std::string& header : headers) {
      if (!result.usedExceptions.count({file, header})) {
        stale.push_back(file + " no longer needs its exception for \"" + header +
                        "\": remove it from docs/architecture.md, Known exceptions");
      }
    }
  }
  EXPECT_TRUE(stale.empty()) << Joined(stale);
}

}  // namespace
}  // namespace korvane
