// Converting Unicode text into a code page; see code_page_encoder.h. The
// single-byte path decodes UTF-8 and UTF-16 itself and looks each character up
// in a table of 65,536 bytes made from the code page's 256 characters; a run
// of ASCII is tested and copied a word at a time. Double-byte code pages go
// through ucnv_convertEx, whose from-Unicode callback counts what it
// substitutes.
#include "language/code_page_encoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstring>

#include "base/errors.h"
#include "corpus/file_handle.h"
#include "language/code_page.h"
#include "language/code_page_decoder.h"
#include "language/language_table.h"

namespace korvane {
namespace {

// One UTF-8 sequence at p: its length and character, a malformed part (its
// length and kMalformed), or 0 when it is cut at the end of a piece that is
// not the last.
constexpr char32_t kMalformed = 0xFFFFFFFF;
// length is how many bytes of the piece the sequence takes; a length of 0 with character 0 means
// the piece ended inside a sequence and more input is needed.
struct Decoded {
  std::size_t length;
  char32_t character;
};

// Only the shortest form of each character up to U+10FFFF is accepted, and no surrogate; this
// works by narrowing the range allowed for the second byte after the lead bytes E0, ED, F0 and F4.
Decoded DecodeUtf8(const unsigned char* p, std::size_t available, bool last) {
  const unsigned char c = p[0];
  int need = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t character = 0;
  if (c < 0x80) return {1, c};
  // Bytes 80 to BF cannot begin a sequence. C0 and C1 could only begin an overlong two-byte form
  // of ASCII.
  if (c < 0xC2) return {1, kMalformed};
  if (c <= 0xDF) {
    need = 1;
    character = c & 0x1F;
  } else if (c <= 0xEF) {
    need = 2;
    character = c & 0x0F;
    // E0 must be followed by A0 or more, since E0 80 to E0 9F would spell characters below U+0800
    // in three bytes.
    if (c == 0xE0) low = 0xA0;  // overlong
    // ED stops at 9F because ED A0 and above encode U+D800 to U+DFFF.
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c <= 0xF4) {
    need = 3;
    character = c & 0x07;
    if (c == 0xF0) low = 0x90;   // overlong
    // F4 90 and above would go past U+10FFFF.
    if (c == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return {1, kMalformed};
  }
  for (int k = 1; k <= need; ++k) {
    // Byte k lies past the piece. In the last piece the started sequence is malformed and its k
    // bytes are skipped. Otherwise nothing is consumed and the bytes wait for the next piece, as
    // E2 82 at a piece's end does.
    if (static_cast<std::size_t>(k) >= available) return last ? Decoded{static_cast<std::size_t>(k), kMalformed} : Decoded{0, 0};
    const unsigned char b = p[k];
    // A bad continuation byte is not consumed: C3 41 gives a malformed part of length 1, and the
    // next call reads 41 as A.
    if (b < low || b > high) return {static_cast<std::size_t>(k), kMalformed};
    character = (character << 6) | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {static_cast<std::size_t>(need) + 1, character};
}

// One UTF-16 character at p, as DecodeUtf8 does.
Decoded DecodeUtf16(const unsigned char* p, std::size_t available, bool last, bool bigEndian) {
  auto unit = [&](std::size_t at) -> char32_t {
    return bigEndian ? (p[at] << 8 | p[at + 1]) : (p[at + 1] << 8 | p[at]);
  };
  if (available < 2) return last ? Decoded{available, kMalformed} : Decoded{0, 0};
  const char32_t first = unit(0);
  if (first < 0xD800 || first > 0xDFFF) return {2, first};
  // A low surrogate with no high one before it is malformed on its own.
  if (first >= 0xDC00) return {2, kMalformed};
  if (available < 4) return last ? Decoded{2, kMalformed} : Decoded{0, 0};
  const char32_t second = unit(2);
  // A high surrogate not followed by a low one is malformed alone; the unit after it is decoded by
  // the next call.
  if (second < 0xDC00 || second > 0xDFFF) return {2, kMalformed};
  // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
  return {4, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00)};
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// ICU's converters of the double-byte path and the pivot between them.
struct TCodePageEncoder::IcuConverters {
  UConverter* source = nullptr;
  UConverter* target = nullptr;
  // Holds UTF-16 the source converter has made but the target has not yet taken. pivotSource and
  // pivotTarget mark that part and persist across Encode calls, so nothing is lost at a piece
  // boundary.
  UChar pivot[4096];
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  // This is passed as ucnv_convertEx's reset flag, so the first call of a text clears both
  // converters' state.
  bool fresh = true;

  ~IcuConverters() {
    if (source != nullptr) ucnv_close(source);
    if (target != nullptr) ucnv_close(target);
  }
};

namespace {

// Substitutes as ICU does and counts each character it substitutes.
extern "C" void CountingSubstitute(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                                   int32_t length, UChar32 character, UConverterCallbackReason reason,
                                   UErrorCode* status) {
  // Only unassigned, illegal and irregular input is counted; other reasons still reach the
  // substituting callback.
  if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR)
    ++*static_cast<std::int64_t*>(const_cast<void*>(context));
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, character, reason, status);
}

}  // namespace

// The code page's converter is opened on both paths. The single-byte path only reads its
// substitute byte; the double-byte path converts through it.
TCodePageEncoder::TCodePageEncoder(const CodePageTables& tables)
    : codePage_(tables.CodePage), singleByte_(!tables.HasLeadBytes()), icu_(std::make_unique<IcuConverters>()) {
  UErrorCode status = U_ZERO_ERROR;
  icu_->target = ucnv_open(ConverterNameOfCodePage(codePage_).c_str(), &status);
  if (U_FAILURE(status) || icu_->target == nullptr)
    throw Exception(CodePageUnavailableMessage(codePage_));
  // A substitute of several bytes keeps only its first byte for the single-byte path.
  char substitute[4];
  std::int8_t length = sizeof substitute;
  ucnv_getSubstChars(icu_->target, substitute, &length, &status);
  if (U_SUCCESS(status) && length >= 1) substitute_ = substitute[0];
  ucnv_setFromUCallBack(icu_->target, CountingSubstitute, &substituted_, nullptr, nullptr, &status);
  if (!singleByte_) return;

  // There is one entry per BMP character; 0 means the code page has no byte for it.
  byteOf_.assign(0x10000, 0);
  // Walking down from 255 lets the lowest byte win when two bytes of the code page share a
  // character.
  for (int b = 255; b >= 0; --b) {
    const char16_t u = tables.Unicode[static_cast<std::size_t>(b)];
    if (u != 0xFFFD && !tables.LeadByte[static_cast<std::size_t>(b)]) byteOf_[u] = static_cast<unsigned char>(b);
  }
  // The ASCII fast path needs every character below 0x80 to be its own byte.
  for (int c = 0; c < 0x80; ++c) asciiIsIdentity_ = asciiIsIdentity_ && byteOf_[static_cast<std::size_t>(c)] == c;
}

TCodePageEncoder::~TCodePageEncoder() = default;

// Begin must come before each text's first Encode: it sets the input form and clears the count.
void TCodePageEncoder::Begin(TUnicodeForm form) {
  form_ = form;
  substituted_ = 0;
  if (singleByte_) return;
  IcuConverters& icu = *icu_;
  // The source converter reads the new form, so it is reopened and the pivot is emptied.
  if (icu.source != nullptr) ucnv_close(icu.source);
  UErrorCode status = U_ZERO_ERROR;
  icu.source = ucnv_open(UnicodeFormName(form).c_str(), &status);
  if (U_FAILURE(status) || icu.source == nullptr) throw Exception("The Unicode converter is not available.");
  icu.pivotSource = icu.pivotTarget = icu.pivot;
  icu.fresh = true;
}

std::size_t TCodePageEncoder::EncodeSingleByte(std::string_view piece, bool last, char* out, std::size_t& written) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t n = piece.size();
  // Any form other than UTF8 or UTF16BE is read as UTF-16 little-endian.
  const bool utf8 = form_ == TUnicodeForm::UTF8;
  const bool bigEndian = form_ == TUnicodeForm::UTF16BE;
  std::size_t i = 0;
  std::size_t o = written;
  while (i < n) {
    if (utf8 && asciiIsIdentity_) {
      // Groups of eight bytes that IsAsciiWord accepts are copied unchanged, then single ASCII
      // bytes, until a byte of 0x80 or above appears.
      while (i + 8 <= n && IsAsciiWord(p + i)) {
        std::memcpy(out + o, p + i, 8);
        i += 8;
        o += 8;
      }
      while (i < n && p[i] < 0x80) out[o++] = static_cast<char>(p[i++]);
      if (i >= n) break;
    }
    const Decoded d = utf8 ? DecodeUtf8(p + i, n - i, last) : DecodeUtf16(p + i, n - i, last, bigEndian);
    // A character is cut at the end of a piece that is not the last. Stopping here leaves its
    // bytes for the caller to carry.
    if (d.length == 0) break;
    i += d.length;
    unsigned char byte = 0;
    // Characters above U+FFFF and malformed parts (kMalformed) have no table entry and keep byte
    // 0.
    if (d.character < 0x10000) byte = byteOf_[d.character];
    // Byte 0 for any character but U+0000 means "none"; it becomes substitute_ and is counted.
    if (byte == 0 && d.character != 0) {
      byte = static_cast<unsigned char>(substitute_);
      ++substituted_;
    }
    // Each character takes at least one input byte and writes exactly one, so out never needs more
    // than piece.size() bytes.
    out[o++] = static_cast<char>(byte);
  }
  written = o;
  return i;
}

std::size_t TCodePageEncoder::EncodeThroughICU(std::string_view piece, bool last, std::string& out) {
  IcuConverters& icu = *icu_;
  const std::size_t start = out.size();
  // The first guess is two output bytes per input byte plus 64; an overflow grows it.
  out.resize(start + piece.size() * 2 + 64);
  char* target = out.data() + start;
  const char* source = piece.data();
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU moves target and source forward. With last, it flushes any character still held in the
    // converters' state.
    ucnv_convertEx(icu.target, icu.source, &target, out.data() + out.size(), &source, piece.data() + piece.size(),
                   icu.pivot, &icu.pivotSource, &icu.pivotTarget, icu.pivot + std::size(icu.pivot), icu.fresh,
                   last, &status);
    icu.fresh = false;
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // The resize may move the string's bytes, so target is rebuilt from its offset.
      const std::size_t used = static_cast<std::size_t>(target - out.data());
      out.resize(out.size() * 2);
      target = out.data() + used;
      continue;
    }
    if (U_FAILURE(status)) throw Exception("The text could not be converted (" + std::string(u_errorName(status)) + ").");
    break;
  }
  out.resize(static_cast<std::size_t>(target - out.data()));
  // All bytes count as consumed: ICU keeps a cut character in the source converter's state, so the
  // caller carries nothing.
  return piece.size();
}

std::size_t TCodePageEncoder::Encode(std::string_view piece, bool last, std::string& out) {
  if (!singleByte_) return EncodeThroughICU(piece, last, out);
  const std::size_t start = out.size();
  out.resize(start + piece.size());
  std::size_t written = start;
  const std::size_t consumed = EncodeSingleByte(piece, last, out.data(), written);
  out.resize(written);
  return consumed;
}

std::string TCodePageEncoder::EncodeAll(std::string_view text, TUnicodeForm form) {
  Begin(form);
  // A byte-order mark is dropped only when it names this same form.
  if (ByteOrderMarkForm(text) == form) text.remove_prefix(ByteOrderMarkSize(form));
  std::string out;
  Encode(text, true, out);
  return out;
}

// The source is read in pieces. The bytes Encode leaves over are moved to the front of the buffer,
// ahead of the next read.
std::int64_t ConvertUnicodeFile(const std::string& source, TUnicodeForm form, TCodePageEncoder& encoder,
                                const std::string& target,
                                const std::function<void(std::int64_t, std::int64_t)>& progress) {
  TFileHandle in;
  if (!in.Open(source)) throw Exception(UnableToOpenFileMessage(source));
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(target.c_str(), "wb"));
  if (!out) throw Exception(UnableToOpenFileMessage(target));
  const std::string writeError = UnableToWriteFileMessage(target);

  encoder.Begin(form);
  // The 8 spare bytes hold the carried part of a cut character, which is at most three bytes in
  // UTF-8 or UTF-16.
  std::vector<char> buffer(static_cast<std::size_t>(kUnicodePieceSize) + 8);
  std::string converted;
  std::size_t carry = 0;
  std::int64_t done = 0;
  bool first = true;
  for (;;) {
    const std::int32_t n = in.ReadAt(-1, kUnicodePieceSize, buffer.data() + carry);
    if (n < 0) throw Exception(UnableToOpenFileMessage(source));
    done += n;
    // A read of zero bytes makes this the last round, where Encode takes any carried bytes as
    // malformed.
    const bool last = n == 0;
    std::string_view piece(buffer.data(), carry + static_cast<std::size_t>(n));
    // Only the first piece may begin with a byte-order mark.
    if (first && ByteOrderMarkForm(piece) == form) piece.remove_prefix(ByteOrderMarkSize(form));
    first = false;
    const std::size_t consumed = encoder.Encode(piece, last, converted);
    if (!converted.empty() && std::fwrite(converted.data(), 1, converted.size(), out.get()) != converted.size())
      throw Exception(writeError);
    converted.clear();
    carry = piece.size() - consumed;
    // memmove is used because the carried bytes and their new place can overlap.
    std::memmove(buffer.data(), piece.data() + consumed, carry);
    if (progress) progress(done, in.Size());
    if (last) break;
  }
  // release hands the FILE to fclose so that FileCloser does not close it again. A failed flush or
  // close counts as a failed write.
  if (std::fflush(out.get()) != 0 || std::fclose(out.release()) != 0) throw Exception(writeError);
  return encoder.Substituted();
}

namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenCharset(const std::string& charset) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(charset.c_str(), &status));
  if (U_FAILURE(status) || !converter) throw Exception(UnknownEncodingMessage(charset));
  return converter;
}

}  // namespace

std::string CharsetToCodePage(std::string_view text, const std::string& charset, TCodePageEncoder& encoder) {
  if (UnicodeFormNamed(charset) == TUnicodeForm::UTF8 || charset == "utf-8") return encoder.EncodeAll(text, TUnicodeForm::UTF8);
  ConverterPtr converter = OpenCharset(charset);
  std::u16string units(text.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()), text.data(),
                                       static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) throw Exception(UnknownEncodingMessage(charset));
  units.resize(static_cast<std::size_t>(length));
  std::string utf8;
  // The units are read in place and turned into UTF-8, so that EncodeAll's UTF-8 path does the
  // rest.
  icu::UnicodeString(false, units.data(), length).toUTF8String(utf8);
  return encoder.EncodeAll(utf8, TUnicodeForm::UTF8);
}

}  // namespace korvane
