// The command line's character sets: text arguments arrive in the charset
// of the user's locale and are turned into the code page of the language;
// what the command writes is turned into the charset of --encoding when one
// is asked for.
#pragma once

#include <optional>
#include <string>

namespace korvane {
class ProgramState;
}

namespace korvane::cli {

// The charset of the user's locale (LC_ALL, LC_CTYPE, LANG), as the C
// library names it ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968").
std::string LocaleCharset();

// A text argument (a pattern, a heading, a context) in the code page of
// state's language. In a UTF-8 locale an argument that is valid UTF-8 with
// some multi-byte character is converted, and any other is taken as bytes of
// the code page already; in the C locale every argument is taken as it is;
// in another locale it is converted from that locale's charset.
std::string ArgumentText(const ProgramState& state, const std::string& argument);

// What the command wrote, in the code page, turned into encoding; as it is
// when there is none.
std::string OutputText(const ProgramState& state, const std::string& written,
                       const std::optional<std::string>& encoding);

}  // namespace korvane::cli
