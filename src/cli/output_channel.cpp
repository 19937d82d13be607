// The output channel of korvane-cli; see output_channel.h. Converting text
// goes through a stream buffer of 64 KiB: when it fills, its contents lose
// the CR of every CR LF (for LF line ends) and are decoded into the target
// charset, holding back a CR or a lead byte at the end until the next byte
// shows what it belongs to.
#include "output_channel.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/program_state.h"
#include "cli_options.h"
#include "encoding.h"
#include "language/code_page_decoder.h"

namespace korvane::cli {

class OutputChannel::ConvertingBuffer : public std::streambuf {
 public:
  ConvertingBuffer(std::ostream& destination, const CodePageTables& tables, const std::string& charset,
                   bool lineFeeds)
      : destination_(destination), decoder_(tables, charset), lineFeeds_(lineFeeds) {
    setp(bytes_, bytes_ + sizeof bytes_);
  }

  // Converts everything written so far, nothing held back.
  std::int64_t Finish() {
    Convert(true);
    return decoder_.Substituted();
  }

 protected:
  int_type overflow(int_type c) override {
    Convert(false);
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

  int sync() override {
    Convert(false);
    destination_.flush();
    return destination_ ? 0 : -1;
  }

 private:
  void Convert(bool last) {
    std::size_t length = static_cast<std::size_t>(pptr() - pbase());
    bool crHeld = false;
    if (lineFeeds_) {
      // A CR at the end waits: the next byte may be its LF.
      if (!last && length > 0 && bytes_[length - 1] == '\r') {
        crHeld = true;
        --length;
      }
      std::size_t kept = 0;
      for (std::size_t i = 0; i < length; ++i)
        if (bytes_[i] != '\r' || i + 1 == length || bytes_[i + 1] != '\n') bytes_[kept++] = bytes_[i];
      length = kept;
    }
    converted_.clear();
    const std::size_t used = decoder_.Decode(std::string_view(bytes_, length), last, converted_);
    destination_.write(converted_.data(), static_cast<std::streamsize>(converted_.size()));
    std::size_t carry = length - used;
    std::memmove(bytes_, bytes_ + used, carry);
    if (crHeld) bytes_[carry++] = '\r';
    setp(bytes_, bytes_ + sizeof bytes_);
    pbump(static_cast<int>(carry));
  }

  std::ostream& destination_;
  TCodePageDecoder decoder_;
  bool lineFeeds_;
  std::string converted_;
  char bytes_[65536];
};

namespace {

// The name an HTML head declares for a charset: ICU's name in lower case,
// the C library's name of ASCII as the web knows it.
std::string HtmlCharsetOf(const std::string& charset) {
  if (charset == "ANSI_X3.4-1968") return "us-ascii";
  std::string name = charset;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

}  // namespace

OutputChannel::OutputChannel(std::ostream& destination, bool toFile, const GlobalOptions& options,
                             const ProgramState& state)
    : stream_(&destination) {
  const CodePageTables& tables = state.Language.CodePageData();
  if (options.Format) {
    records_ = std::make_unique<TRecordWriter>(destination, *options.Format, tables, options.Provenance);
    return;
  }
  const bool terminal = !toFile && !options.Native;
  if (!terminal && !options.Encoding) return;
  const std::string charset = options.Encoding ? *options.Encoding : LocaleCharset();
  buffer_ = std::make_unique<ConvertingBuffer>(destination, tables, charset, terminal);
  converted_ = std::make_unique<std::ostream>(buffer_.get());
  stream_ = converted_.get();
  charset_ = charset;
  htmlCharset_ = options.Encoding ? *options.Encoding : HtmlCharsetOf(charset);
}

OutputChannel::~OutputChannel() = default;

std::string OutputChannel::Finish() {
  const std::int64_t lacking = buffer_ ? buffer_->Finish() : 0;
  if (lacking == 0) return {};
  std::string message = "korvane-cli: ";
  message += std::to_string(lacking);
  message += lacking == 1 ? " character has no equivalent in " : " characters have no equivalent in ";
  message += charset_ == "ANSI_X3.4-1968" ? std::string("ASCII") : charset_;
  message += lacking == 1 ? " and was" : " and were";
  message += " written as \"?\" (--native writes the code page, --encoding another charset)";
  return message;
}

}  // namespace korvane::cli
