// What confirming a settings dialog changes beyond its own fields: the search
// options, the language, the tag settings and the part-of-speech settings.
// Each function stores the dialog's values through the rules of its
// subsystem, then discards the derived data that depended on the old values
// and tells the frame through the host, so that the desktop program, the
// command-line tool and the tests confirm settings the same way.
//
// User-interface thread only; none of them lets pending messages run except
// ConfirmLanguage, which unloads the corpus.
#pragma once

#include <string_view>

#include "corpus/concord_config.h"
#include "tags/tag_settings.h"
#include "tags/word_tag_settings.h"

namespace korvane {

class ProgramState;

// The search options dialog's OK. Stores the values (ApplySearchOptions);
// when the delimiters or a wildcard changed, every word count and the corpus
// total are discarded, word-list windows close with the corpus word table,
// every corpus reader gets the new delimiter set and the corpus information
// is refreshed. Then the language's character tables are rebuilt. When the
// equal characters are not valid the error has been shown and the result
// says so: the dialog stays open with the focus on them.
TSearchOptionsResult ConfirmSearchOptions(ProgramState& state, const TSearchOptionsValues& values);

// The language dialog's choice by name. When it names a language of the table
// other than the current one, the language changes, the sentence exceptions
// are lower-cased in it again, every window closes and the corpus is unloaded,
// since every word of it was read with the old language; returns true. Else
// nothing changes and it returns false. Throws Exception when the language
// cannot be served; nothing changes then. Lets pending messages run.
bool ConfirmLanguage(ProgramState& state, std::string_view name);

// The "Tag Settings" dialog's OK. Stores the values (StoreTagSettings),
// releases every text's tracked-tag table when the tags or tag characters
// changed and every page table when the page delimiter changed, and tells
// the windows that the tag settings changed.
TTagSettingsChange ConfirmTagSettings(ProgramState& state, const TTagDialogValues& values);

// The "Part of Speech Tags Settings" dialog's OK. Stores the values
// (StoreWordTagSettings); when the reading of words changed while word
// counts skip tags (SkipTags), every word count, the corpus total and the
// corpus word table are discarded and collocation and word-list windows
// close. The windows are told that the tag settings changed. Returns whether
// the reading of words changed.
bool ConfirmWordTagSettings(ProgramState& state, const TWordTagDialogValues& values);

}  // namespace korvane
