/*
 * Converts text between the locale's charset, the language's code page and UTF-8. Each conversion
 * asks LocaleCharset afresh and passes ASCII locales through specially.
 */
#include "encoding.h"

#include <langinfo.h>
#include <locale.h>
#include <unicode/unistr.h>

#include "app/program_state.h"
#include "language/code_page_encoder.h"

namespace korvane::cli {

std::string LocaleCharset() {
  // Asked of a locale object, so that the process's own locale stays "C".
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  // When no locale object can be made, the C locale's charset name is returned.
  if (locale == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  std::string charset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return charset;
}

std::string ArgumentText(const ProgramState& state, const std::string& argument) {
  const std::string charset = LocaleCharset();
  if (charset == "ANSI_X3.4-1968" || charset == "ASCII") return argument;
  TCodePageEncoder encoder(state.Language.CodePageData());
  if (charset == "UTF-8") {
    TUtf8Check check;
    check.Feed(argument);
    // ASCII-only or invalid UTF-8 arguments are kept as code-page bytes.
    return check.IsMultiByteUtf8() ? encoder.EncodeAll(argument, TUnicodeForm::UTF8) : argument;
  }
  return CharsetToCodePage(argument, charset, encoder);
}

std::string SystemTextToUtf8(const std::string& text) {
  TUtf8Check check;
  // Text that is ASCII or valid UTF-8 is returned unchanged.
  if (check.Feed(text) && (check.IsAsciiSoFar() || check.IsMultiByteUtf8())) return text;
  std::string charset = LocaleCharset();
  // In an ASCII locale the remaining bytes are decoded as UTF-8, which yields U+FFFD for invalid
  // sequences.
  if (charset == "ANSI_X3.4-1968" || charset == "ASCII") charset = "UTF-8";
  std::string utf8;
  icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()), charset.c_str()).toUTF8String(utf8);
  return utf8;
}

}  // namespace korvane::cli
