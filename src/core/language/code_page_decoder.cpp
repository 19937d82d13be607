// Converting code-page bytes into another charset; see code_page_decoder.h.
// A single-byte code page into UTF-8 copies each byte's UTF-8 form from a
// table of 256 made once; a double-byte code page goes to UTF-16 through the
// code page's tables first, holding back a lead byte cut at a piece's end.
// Other charsets take the UTF-16 units through ICU's converter, whose
// from-Unicode callback writes "?" and counts.
#include "language/code_page_decoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "base/errors.h"

namespace korvane {
namespace {

// Appends the UTF-8 form of a BMP character (a lone surrogate as U+FFFD).
void AppendUtf8(char16_t unit, std::string& out) {
  char32_t c = unit;
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Writes "?" for what the charset lacks and counts it.
extern "C" void CountingQuestionMark(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                                     int32_t length, UChar32 character, UConverterCallbackReason reason,
                                     UErrorCode* status) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  ++*static_cast<std::int64_t*>(const_cast<void*>(context));
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, character, reason, status);
}

}  // namespace

struct TCodePageDecoder::IcuConverter {
  UConverter* converter = nullptr;
  ~IcuConverter() {
    if (converter != nullptr) ucnv_close(converter);
  }
};

TCodePageDecoder::TCodePageDecoder(const CodePageTables& tables, const std::string& charset)
    : tables_(tables), utf8_(ucnv_compareNames(charset.c_str(), "UTF-8") == 0) {
  if (utf8_) {
    for (int b = 0; b < 256; ++b) {
      std::string form;
      AppendUtf8(tables.Unicode[static_cast<std::size_t>(b)], form);
      Utf8Form& entry = utf8Of_[b];
      entry.length = static_cast<unsigned char>(form.size());
      for (std::size_t k = 0; k < form.size(); ++k) entry.bytes[k] = form[k];
    }
    return;
  }
  icu_ = std::make_unique<IcuConverter>();
  UErrorCode status = U_ZERO_ERROR;
  icu_->converter = ucnv_open(charset.c_str(), &status);
  if (U_FAILURE(status) || icu_->converter == nullptr) throw Exception(UnknownEncodingMessage(charset));
  status = U_ZERO_ERROR;
  ucnv_setSubstChars(icu_->converter, "?", 1, &status);
  status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(icu_->converter, CountingQuestionMark, &substituted_, nullptr, nullptr, &status);
}

TCodePageDecoder::~TCodePageDecoder() = default;

void TCodePageDecoder::DecodeSingleByteToUtf8(std::string_view piece, std::string& out) const {
  const std::size_t start = out.size();
  out.resize(start + piece.size() * 3);
  char* o = out.data() + start;
  for (const char c : piece) {
    const Utf8Form& form = utf8Of_[static_cast<unsigned char>(c)];
    if (form.length == 1) {
      *o++ = form.bytes[0];
    } else {
      for (unsigned char k = 0; k < form.length; ++k) *o++ = form.bytes[k];
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
}

void TCodePageDecoder::DecodeUnits(const std::u16string& units, bool last, std::string& out) {
  if (utf8_) {
    for (const char16_t unit : units) AppendUtf8(unit, out);
    return;
  }
  const UChar* source = units.data();
  const UChar* const sourceEnd = units.data() + units.size();
  for (;;) {
    char buffer[4096];
    char* target = buffer;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(icu_->converter, &target, buffer + sizeof buffer, &source, sourceEnd, nullptr, last, &status);
    out.append(buffer, static_cast<std::size_t>(target - buffer));
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_FAILURE(status))
      throw Exception("The text could not be converted (" + std::string(u_errorName(status)) + ").");
    break;
  }
}

std::size_t TCodePageDecoder::Decode(std::string_view piece, bool last, std::string& out) {
  std::size_t consumed = piece.size();
  if (tables_.HasLeadBytes() && !last) {
    // A lead byte at the end waits for its trail byte.
    for (std::size_t i = 0; i < piece.size(); ++i)
      if (tables_.LeadByte[static_cast<unsigned char>(piece[i])] && ++i == piece.size()) consumed = piece.size() - 1;
  }
  piece = piece.substr(0, consumed);
  if (utf8_ && !tables_.HasLeadBytes()) {
    DecodeSingleByteToUtf8(piece, out);
    return consumed;
  }
  units_.clear();
  tables_.AppendUnicode(piece, units_);
  DecodeUnits(units_, last, out);
  return consumed;
}

std::string UnknownEncodingMessage(const std::string& charset) { return "Unknown encoding: " + charset + "."; }

std::string CodePageToCharset(std::string_view text, const CodePageTables& tables, const std::string& charset) {
  TCodePageDecoder decoder(tables, charset);
  std::string out;
  decoder.DecodeAll(text, out);
  return out;
}

}  // namespace korvane
