// The provenance of a result and the start of its records; see records.h.
#include "records.h"

#include <fstream>
#include <vector>

#include "app/config_file.h"
#include "base/ini_file.h"
#include "base/sha256.h"
#include "base/version.h"
#include "corpus/corpus.h"
#include "corpus/corpus_texts.h"
#include "corpus/synchro_stream.h"
#include "encoding.h"

namespace korvane::cli {
namespace {

// Sections of the configuration that remember what the user typed or where
// files were, not how results are computed.
bool RemembersOnly(const std::string& section) {
  for (const char* name : {"DelimiterHistory", "SkippingHistory", "EqualHistory", "SearchHistory", "URLHistory"})
    if (section == name) return true;
  return false;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The configuration in force, less histories, folders and fonts.
std::vector<std::pair<std::string, std::string>> ResultSettings(const ProgramState& state) {
  IniFile ini("");
  WriteConfiguration(state, ini);
  std::vector<std::pair<std::string, std::string>> settings;
  for (const std::string& section : ini.ReadSections()) {
    if (RemembersOnly(section)) continue;
    for (const std::string& key : ini.ReadSection(section)) {
      if (EndsWith(key, "Path") || EndsWith(key, "Font")) continue;
      settings.emplace_back(section + "." + key, ini.ReadString(section, key, ""));
    }
  }
  return settings;
}

// The size and SHA-256 of a text: of the file as it lies on disk, or, for a
// URL (or a file no longer there), of the bytes its source holds.
TProvenance::Text Fingerprint(const TCorpusText& text) {
  TProvenance::Text print;
  print.Name = TextNameUtf8(text.CorpusFiles);
  TSha256 sha;
  std::vector<char> buffer(1 << 20);
  std::ifstream file;
  if (!IsURL(text.CorpusFiles)) file.open(text.CorpusFiles, std::ios::binary);
  if (file) {
    while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0) {
      sha.Update(std::string_view(buffer.data(), static_cast<std::size_t>(file.gcount())));
      print.Size += file.gcount();
    }
  } else if (text.CorpusStreams) {
    std::int32_t position = 0;
    for (;;) {
      const std::int32_t n =
          text.CorpusStreams->ReadAt(buffer.data(), static_cast<std::int32_t>(buffer.size()), position);
      if (n <= 0) break;
      sha.Update(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
      print.Size += n;
    }
  }
  print.Sha256 = sha.HexDigest();
  return print;
}

}  // namespace

std::string TextNameUtf8(const std::string& name) { return SystemTextToUtf8(name); }

std::vector<const TCorpusText*> TextRows(const Corpus& corpus) {
  std::vector<const TCorpusText*> rows;
  for (const TCorpusText& text : corpus.Texts) rows.push_back(&text);
  return rows;
}

TProvenance MakeProvenance(const CommandContext& context) {
  TProvenance provenance;
  provenance.Program = "korvane-cli";
  provenance.Version = kProductVersion;
  provenance.Command = context.global.Command;
  for (const std::string& argument : context.global.CommandLine)
    provenance.Arguments.push_back(SystemTextToUtf8(argument));
  provenance.Settings = ResultSettings(context.state);
  for (const TCorpusText& text : context.state.corpus.Texts) provenance.Texts.push_back(Fingerprint(text));
  return provenance;
}

void BeginRecords(CommandContext& context, const std::vector<std::string>& fields) {
  const bool wanted = context.records->Format() == TRecordFormat::JsonLines || context.global.Provenance;
  context.records->Begin(wanted ? MakeProvenance(context) : TProvenance{}, fields);
}

}  // namespace korvane::cli
