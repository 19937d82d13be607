// Byte-to-character table of one code page, from the core's code-page tables.
#include "gui/app/text_codec.h"

#include "language/code_page.h"
#include "language/language.h"

namespace korvane::gui {

TextCodec::TextCodec() : TextCodec(1252) {}

TextCodec::TextCodec(std::uint32_t codePage) { Take(BuildCodePageTables(codePage).Unicode, codePage); }

TextCodec::TextCodec(const LanguageState& language) : language_(&language) { Follow(); }

void TextCodec::Take(const std::array<char16_t, 256>& unicode, std::uint32_t codePage) const {
  unicode_ = unicode;
  codePage_ = codePage;
  // Control characters and undefined bytes keep a visible form of their own.
  for (std::size_t b = 0; b < 0x80; ++b)
    if (unicode_[b] == 0xFFFD) unicode_[b] = static_cast<char16_t>(b);
}

void TextCodec::Follow() const {
  if (language_ != nullptr && language_->CodePage() != codePage_)
    Take(language_->CodePageData().Unicode, language_->CodePage());
}

std::uint32_t TextCodec::CodePage() const {
  Follow();
  return codePage_;
}

QString TextCodec::Decode(std::string_view bytes) const {
  Follow();
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    out[i] = QChar(unicode_[static_cast<unsigned char>(bytes[i])]);
  return text;
}

std::string TextCodec::Encode(const QString& text) const {
  Follow();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar ch : text) {
    // Bytes below 0x80 first, so that plain ASCII finds itself at once.
    char byte = '?';
    for (std::size_t b = 0; b < unicode_.size(); ++b)
      if (unicode_[b] == ch.unicode()) {
        byte = static_cast<char>(b);
        break;
      }
    bytes += byte;
  }
  return bytes;
}

}  // namespace korvane::gui
