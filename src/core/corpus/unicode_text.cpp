// Recognising Unicode texts; see unicode_text.h.
#include "corpus/unicode_text.h"

#include <memory>

#include "base/errors.h"
#include "corpus/file_handle.h"
#include "corpus/synchro_stream.h"

namespace korvane {
namespace {

struct CharsetName {
  TUnicodeForm form;
  const char* name;
};
// One table serves both lookups; None has no entry, so its name is empty and an unknown name maps
// to None.
constexpr CharsetName kFormNames[] = {
    {TUnicodeForm::UTF8, "UTF-8"}, {TUnicodeForm::UTF16LE, "UTF-16LE"}, {TUnicodeForm::UTF16BE, "UTF-16BE"}};

}  // namespace

std::string UnicodeFormName(TUnicodeForm form) {
  for (const CharsetName& entry : kFormNames)
    if (entry.form == form) return entry.name;
  return std::string();
}

TUnicodeForm UnicodeFormNamed(std::string_view name) {
  for (const CharsetName& entry : kFormNames)
    if (name == entry.name) return entry.form;
  return TUnicodeForm::None;
}

TUnicodeForm ByteOrderMarkForm(std::string_view head) {
  // A byte order mark decides the form by itself; the text after it is never checked.
  if (head.size() >= 3 && head.substr(0, 3) == "\xEF\xBB\xBF") return TUnicodeForm::UTF8;
  if (head.size() >= 2 && head.substr(0, 2) == "\xFF\xFE") return TUnicodeForm::UTF16LE;
  if (head.size() >= 2 && head.substr(0, 2) == "\xFE\xFF") return TUnicodeForm::UTF16BE;
  return TUnicodeForm::None;
}

std::size_t ByteOrderMarkSize(TUnicodeForm form) {
  switch (form) {
    case TUnicodeForm::UTF8: return 3;
    case TUnicodeForm::UTF16LE:
    case TUnicodeForm::UTF16BE: return 2;
    case TUnicodeForm::None: break;
  }
  return 0;
}

// State carries over from one piece to the next: pending_ counts the continuation bytes still due
// and low_/high_ bound the next one, so a sequence split across two pieces is checked in full.
bool TUtf8Check::Feed(std::string_view piece) {
  const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t n = piece.size();
  std::size_t i = 0;
  while (valid_ && i < n) {
    if (pending_ == 0) {
      while (i + 8 <= n && IsAsciiWord(p + i)) i += 8;
      if (i >= n) break;
      const unsigned char c = p[i++];
      if (c < 0x80) continue;
      low_ = 0x80;
      high_ = 0xBF;
      // A stray continuation byte, 0xC0 or 0xC1 (overlong two-byte forms) and anything above 0xF4
      // (past U+10FFFF) cannot lead a sequence.
      if (c < 0xC2 || c > 0xF4) {
        valid_ = false;
      } else if (c <= 0xDF) {
        pending_ = 1;
      } else if (c <= 0xEF) {
        pending_ = 2;
        // Only the second byte's range is narrowed, so that overlong forms, surrogates and values
        // past U+10FFFF are rejected: E0 80 80 fails because 0x80 is below 0xA0.
        if (c == 0xE0) low_ = 0xA0;
        if (c == 0xED) high_ = 0x9F;
      } else {
        pending_ = 3;
        if (c == 0xF0) low_ = 0x90;
        if (c == 0xF4) high_ = 0x8F;
      }
      // Set as soon as a valid lead byte is seen, before any of its continuation bytes are
      // checked.
      multiByte_ = true;
      continue;
    }
    const unsigned char b = p[i++];
    if (b < low_ || b > high_) valid_ = false;
    // Bounds go back to the full continuation range, since only the first continuation byte is
    // narrowed.
    low_ = 0x80;
    high_ = 0xBF;
    --pending_;
  }
  // Once the check fails it stays failed, and later calls return false at once.
  return valid_;
}

TUnicodeForm DetectUnicodeForm(std::string_view text) {
  const TUnicodeForm marked = ByteOrderMarkForm(text);
  if (marked != TUnicodeForm::None) return marked;
  TUtf8Check check;
  check.Feed(text);
  // A valid text that is all ASCII gives None, not UTF8.
  return check.IsMultiByteUtf8() ? TUnicodeForm::UTF8 : TUnicodeForm::None;
}

TUnicodeForm DetectUnicodeFile(const std::string& path) { return TUnicodeDecision::Whole(path).Form(); }

TUnicodeDecision TUnicodeDecision::Whole(const std::string& path) {
  TUnicodeDecision decision = Start(path);
  // Only a decision that Start left open goes on to read the rest of the file.
  if (!decision.open_) return decision;
  try {
    TFileSynchroStream file(path, TFileOpenMode::ReadShareWrite);
    decision.Finish(file);
  } catch (const Exception&) {
    // The file went or grew too large since its first piece was read.
    decision = TUnicodeDecision();
  }
  return decision;
}

TUnicodeDecision TUnicodeDecision::Start(const std::string& path) {
  TUnicodeDecision decision;
  TFileHandle file;
  if (!file.Open(path)) return decision;
  // Every read overwrites what it uses: nothing to clear.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kUnicodeCheckPiece);
  for (;;) {
    const std::int32_t n = file.ReadAt(-1, kUnicodeCheckPiece, buffer.get());
    // A negative count is a failed read, and the decision is returned as it stands.
    if (n < 0) return decision;
    if (n == 0) break;
    const std::string_view piece(buffer.get(), static_cast<std::size_t>(n));
    // A byte order mark is looked for only at the very start of the file.
    if (decision.checked_ == 0) {
      decision.form_ = ByteOrderMarkForm(piece);
      if (decision.form_ != TUnicodeForm::None) return decision;
    }
    decision.checked_ += n;
    if (!decision.check_.Feed(piece)) return decision;
    // Start stops early while everything so far is ASCII and the file has more; the decision stays
    // open so that Follow and Finish can resume at checked_. Once a multi-byte sequence appears,
    // it reads on to the end.
    if (decision.check_.IsAsciiSoFar() && file.Position() < file.Size()) {
      decision.open_ = true;
      return decision;
    }
  }
  if (decision.check_.IsMultiByteUtf8()) decision.form_ = TUnicodeForm::UTF8;
  return decision;
}

void TUnicodeDecision::Follow(std::int64_t position, std::string_view bytes) {
  const auto end = position + static_cast<std::int64_t>(bytes.size());
  // Only bytes that begin at or before checked_ and reach beyond it are taken, which leaves no
  // gap. With checked_ 4096, position 4000 and 200 bytes, bytes 96 to 199 are fed and checked_
  // becomes 4200.
  if (!open_ || position > checked_ || end <= checked_ || !check_.IsValidSoFar()) return;
  check_.Feed(bytes.substr(static_cast<std::size_t>(checked_ - position)));
  checked_ = end;
}

void TUnicodeDecision::Finish(TSynchroStream& stream) {
  if (!open_) return;
  // open_ is cleared first, so Finish does its work once and later Follow calls do nothing.
  open_ = false;
  if (checked_ < stream.GetSize() && check_.IsValidSoFar()) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kUnicodeCheckPiece);
    auto position = static_cast<std::int32_t>(checked_);
    try {
      for (;;) {
        // Reading starts at checked_, and ReadAt moves position along; it stops at the end of the
        // text or the first invalid byte.
        const std::int32_t n = stream.ReadAt(buffer.get(), kUnicodeCheckPiece, position);
        if (n <= 0 || !check_.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(n)))) break;
      }
    } catch (const Exception&) {
      // The text shrank: the check ends here, and whoever reads the text
      // next reports the change.
    }
  }
  if (check_.IsMultiByteUtf8()) form_ = TUnicodeForm::UTF8;
}

std::string ReplacedCharactersMessage(std::int64_t count, const std::string& name, std::uint32_t codePage) {
  // Only a count of exactly 1 takes the singular, so 0 reads "0 characters ... have ... were".
  const bool one = count == 1;
  return std::to_string(count) + (one ? " character of " : " characters of ") + name +
         (one ? " has" : " have") + " no equivalent in code page " + std::to_string(codePage) + " and " +
         (one ? "was" : "were") + " replaced.";
}

}  // namespace korvane
