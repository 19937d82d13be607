// Fuzz target for opening a whole workspace: its INI file (every setting,
// the text list with flag strings, the batch lists), a corpus text, and a
// line table with its companion in the data folder, as the flag strings may
// name them. The workspace is opened, every table it gave a text is looked
// up, and it is saved under a new name and opened again. Refusals and
// messages are expected; crashes, sanitizer reports, lookups outside a
// table or the text, and a saved workspace that does not open are not.
//
// Input: the workspace file, a zero byte, the text, a zero byte, two bytes
// giving the number of records of the line table's data file (big-endian),
// its bytes, then its companion. "@TEXT@" in the workspace file stands for
// the text's path; the table is "LNTfuzz.tmp" in the data folder "ws/" (a
// flag string names it as "L.LNTfuzz").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/corpus_loader.h"
#include "app/program_state.h"
#include "app/workspace.h"
#include "base/errors.h"
#include "base/scripted_host.h"
#include "corpus/indexed_stream.h"
#include "corpus/synchro_stream.h"
#include "fuzz_files.h"

namespace {

using namespace korvane;

std::string Replaced(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// Every table a text has answers inside itself for positions of the text.
void CheckTables(const ProgramState& state) {
  for (const TCorpusText& text : state.corpus.Texts) {
    const std::int32_t size = text.CorpusStreams->GetSize();
    for (const TIndexSlot* slot : {&text.LineTables, &text.PageTables, &text.WatchedTagTables}) {
      if (!slot->Index) continue;
      const TIndexedStream& table = *slot->Index;
      for (std::int32_t position : {0, size / 2, size > 0 ? size - 1 : 0}) {
        const std::int32_t found = table.FindLastInColumn(position, 0);
        fuzz::Check(found >= -1 && found < table.RecordCount());
        if (found >= 0) fuzz::Check(table.ValueAt(found, 0) <= position);
      }
    }
  }
}

void Open(const std::string& workspace) {
  ScriptedHost host;
  host.answers.assign(16, TModalResult::mrYes);
  ProgramState state(host);
  if (!OpenWorkspace(state, workspace)) return;
  CheckTables(state);
  const std::string copy = fuzz::Folder() + "copy.KWS";
  if (!SaveWorkspace(state, copy, true)) return;
  UnloadCorpus(state);
  // What the program saved, it opens again without a word of complaint
  // about its own files.
  ScriptedHost again;
  again.answers.assign(16, TModalResult::mrYes);
  ProgramState reopened(again);
  fuzz::Check(OpenWorkspace(reopened, copy));
  for (const std::string& message : again.MessagesOfKind(TMsgDlgType::mtError))
    fuzz::Check(message.find("Invalid index file") == std::string::npos);
  CheckTables(reopened);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const std::string workspace = input.Text('\0');
  const std::string text = input.Text('\0');
  const std::size_t records = static_cast<std::size_t>(input.Byte()) << 8 | input.Byte();
  const std::string rest = input.Rest();
  const std::string table = rest.substr(0, std::min(rest.size(), 4 * records));
  const std::string companion = rest.substr(table.size());

  std::error_code ignored;
  std::filesystem::remove_all(fuzz::Folder() + "ws", ignored);
  std::filesystem::remove_all(fuzz::Folder() + "copy", ignored);
  std::filesystem::create_directories(fuzz::Folder() + "ws", ignored);
  const std::string textPath = fuzz::WriteFile("text.txt", text);
  fuzz::WriteFile("ws/LNTfuzz.tmp", table);
  fuzz::WriteFile("ws/LNTfuzzH.tmp", companion);
  const std::string workspacePath = fuzz::WriteFile("ws.KWS", Replaced(workspace, "@TEXT@", textPath));
  try {
    Open(workspacePath);
  } catch (const Exception&) {
  }
  return 0;
}
