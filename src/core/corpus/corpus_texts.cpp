// Names, totals and sizes of a corpus's texts.
#include "corpus/corpus_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "corpus/corpus.h"
#include "corpus/file_handle.h"

namespace korvane {
namespace {

// Bytes that make a file look binary.
bool IsNonTextByte(unsigned char c) {
  // All bytes 0 to 31 except tab 9, line feed 10, form feed 12 and carriage return 13, plus 127
  // and 255.
  return c <= 8 || c == 11 || (c >= 14 && c <= 31) || c == 127 || c == 255;
}

constexpr int kTextTestBytes = 256;
constexpr int kNonTextLimit = 5;

}  // namespace

bool IsURL(const std::string& name) {
  std::string head = name.substr(0, 7);
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return head.rfind("http://", 0) == 0 || head.rfind("ftp://", 0) == 0;
}

bool IsTextFile(const std::string& path) {
  TFileHandle file;
  // An unopenable file counts as text, so that the later open reports the reason.
  if (!file.Open(path)) return true;
  char buffer[kTextTestBytes + 1];
  const std::int32_t n = file.ReadAt(0, kTextTestBytes, buffer);
  file.Close();
  if (n < 0) return true;
  // The extra byte holds the terminator after a full 256-byte read; counting stops at the first
  // zero byte, so bytes after it are never judged.
  buffer[n] = 0;
  int nonText = 0;
  for (int i = 0; i < n && buffer[i] != 0; ++i)
    if (IsNonTextByte(static_cast<unsigned char>(buffer[i]))) ++nonText;
  return nonText < kNonTextLimit;
}

std::string NormalizePath(const std::string& path) {
  namespace fs = std::filesystem;
  // A name without "/", such as "notes.txt", is returned unchanged rather than made absolute.
  if (path.find('/') == std::string::npos) return path;
  std::error_code ignored;
  fs::path full = fs::absolute(fs::path(path), ignored);
  std::string result = full.lexically_normal().string();
  // Single separators, and none at the end of a file name.
  std::string clean;
  for (char c : result)
    if (!(c == '/' && !clean.empty() && clean.back() == '/')) clean += c;
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean;
}

void RecomputeTotalWords(Corpus& corpus) {
  std::int64_t total = 0;
  for (const TCorpusText& text : corpus.Texts) {
    // One uncounted text makes the whole total 0 at once.
    if (text.WordCount <= 0) {
      corpus.TotalWords = 0;
      return;
    }
    // Clamped at every step: texts of 2,000,000,000 and 500,000,000 words give 2,147,483,647.
    total = std::min<std::int64_t>(total + text.WordCount, INT32_MAX);
  }
  corpus.TotalWords = static_cast<std::int32_t>(total);
}

std::string WithThousands(std::int64_t n) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icu::Locale::getDefault(), status);
  std::string separator = ",";
  // When the locale's symbols cannot be had, "," stays the separator.
  if (U_SUCCESS(status)) {
    separator.clear();
    symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(separator);
  }
  const bool negative = n < 0;
  std::string digits = std::to_string(negative ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit with a multiple of three digits after it: 1234567 gets
    // one before "2" and one before "5", giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string SizeText(std::int64_t size) {
  char buffer[64];
  if (size < 1024) {
    std::snprintf(buffer, sizeof buffer, "%lld byte%s", static_cast<long long>(size), size == 1 ? "" : "s");
  } else if (size < 1048576) {
    // 1536 bytes gives "1.50 kbytes"; 1048576 and above is shown in mbytes.
    std::snprintf(buffer, sizeof buffer, "%.2f kbytes", static_cast<double>(size) / 1024.0);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.2f mbytes", static_cast<double>(size) / 1048576.0);
  }
  return buffer;
}

}  // namespace korvane
