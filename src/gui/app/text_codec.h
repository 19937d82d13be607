// TextCodec: turns the bytes of a corpus text (single bytes of the code page
// of the language in force) into what Qt draws. One byte becomes one UTF-16
// unit, so that character positions of the core (format segments, hit
// offsets) stay valid in the decoded line.
//
// A codec made over the language state follows the language: when the
// language in force has another code page than the one last decoded, the
// byte table is taken again from the language's code-page tables. Copies
// follow the same language. Every window that shows corpus text decodes it
// here.
#pragma once

#include <QString>

#include <string>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {
class LanguageState;
}

namespace korvane::gui {

class TextCodec {
 public:
  // Windows-1252 (Western European), fixed.
  TextCodec();
  // Throws Exception when ICU has no converter for the code page.
  explicit TextCodec(std::uint32_t codePage);
  // The code page of language, whatever language is in force when decoding.
  // language must outlive the codec and its copies.
  explicit TextCodec(const LanguageState& language);

  QString Decode(std::string_view bytes) const;
  // The inverse, for what the user types into fields that hold corpus
  // characters (delimiters, tag names): each character becomes its byte in
  // the code page, or "?" when the code page lacks it.
  std::string Encode(const QString& text) const;
  // The code page the next Decode uses.
  std::uint32_t CodePage() const;

 private:
  void Follow() const;
  void Take(const std::array<char16_t, 256>& unicode, std::uint32_t codePage) const;

  const LanguageState* language_ = nullptr;
  mutable std::uint32_t codePage_ = 0;
  mutable std::array<char16_t, 256> unicode_{};
};

}  // namespace korvane::gui
