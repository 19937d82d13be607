// The command line's character sets: text arguments arrive in the charset
// of the user's locale and are turned into the code page of the language;
// file names and arguments are turned into UTF-8 for the records written
// for scripts. (What a command writes is converted by OutputChannel.)
#pragma once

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

// A text of the system (a file name, a command-line argument) in UTF-8: as
// it is when it is UTF-8 already, else converted from the locale's charset,
// with U+FFFD for bytes that charset does not define.
std::string SystemTextToUtf8(const std::string& text);

}  // namespace korvane::cli
