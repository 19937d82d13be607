// Adding, removing and unloading corpus texts, and the two corpus texts of
// the status bar. Everything here runs on the user-interface thread; the
// loaders let pending messages run between texts (the caller's state may
// change under them, which the busy flags guard against).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corpus/corpus_texts.h"

namespace korvane {

class ProgramState;
class Corpus;
struct FrequencyState;
struct TCorpusText;

// Adds the names (files or URLs) in order; flags, when given, holds one
// workspace flag string per name. Shows errors through the host; a text that
// fails is skipped; one warning names the converted texts whose characters
// were replaced. Lets pending messages run between texts.
void LoadTexts(ProgramState& state, const std::vector<std::string>& names,
               const std::vector<std::string>& flags = {});

// Adds one text; true when it was added. name may be rewritten (a URL after
// redirection). A name already loaded (compared without case) shows that text
// instead; a file that does not look like text is loaded only when the user
// agrees. While "UnicodeTexts" is on, a UTF-8 or UTF-16 file is converted
// into a private temporary file in the code page of the language (or read
// from the converted copy a workspace kept), and the text is read from that.
// Errors are shown through the host and return false.
bool LoadText(ProgramState& state, std::string& name, const std::string& flags);

// Replaces each selected URL text that is read from a cached copy by a live
// download; its tables and word count are dropped. Errors are shown and the
// next text is tried. Lets pending messages run.
void ReloadURLTexts(ProgramState& state, const std::vector<int>& selection);

// Removes text i with its reader, source, index tables and temporary files.
void RemoveText(ProgramState& state, int i);

// Removes every text, last to first.
void UnloadCorpus(ProgramState& state);

// The corpus has changed: the corpus word table is discarded and word-list
// windows close.
void AnnounceCorpusChange(ProgramState& state);

// The text of the corpus information panel ("2.00 kbytes, 1 file",
// "12,345 words, 2,001 types", or empty while a size is undetermined).
std::string CorpusInfoText(const FrequencyState& state);
// For a text converted from Unicode at load: "NAME: converted from UTF-8
// into code page 1252", with ", 12 characters replaced" when the code page
// lacked some; empty for a text read as it is.
std::string ConvertedTextInfo(const TCorpusText& text, std::uint32_t codePage);
// The status line: a space and the hint when not empty, else "No files
// loaded" or "N files in current corpus".
std::string StatusLineText(const Corpus& corpus, const std::string& hint = {});

}  // namespace korvane
