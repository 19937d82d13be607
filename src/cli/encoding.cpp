#include "encoding.h"

#include <langinfo.h>
#include <locale.h>

#include "app/program_state.h"
#include "language/code_page_encoder.h"

namespace korvane::cli {

std::string LocaleCharset() {
  // Asked of a locale object, so that the process's own locale stays "C".
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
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
    return check.IsMultiByteUtf8() ? encoder.EncodeAll(argument, TUnicodeForm::UTF8) : argument;
  }
  return CharsetToCodePage(argument, charset, encoder);
}

std::string OutputText(const ProgramState& state, const std::string& written,
                       const std::optional<std::string>& encoding) {
  if (!encoding) return written;
  return CodePageToCharset(written, state.Language.CodePageData(), *encoding);
}

}  // namespace korvane::cli
