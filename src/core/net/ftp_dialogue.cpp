// FTP reply lines and the login-and-retrieve dialogue; see ftp_dialogue.h.
#include "net/ftp_dialogue.h"

#include <initializer_list>
#include <utility>

#include "net/http_response.h"
#include "net/inet_errors.h"

namespace korvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool OneOf(int code, std::initializer_list<int> codes) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

// Returns true only on a line that completes a reply, filling reply with its code and the trimmed
// text after it. "230-Welcome" opens a multi-line reply and returns false, as do later lines until
// one starts with "230" without a hyphen, such as "230 Done", which gives 230 and "Done". Outside
// a reply, a line starting with a hyphen is skipped and one without three leading digits throws.
bool TFTPReplyReader::Parse(const std::string& line, TFTPReply& reply) {
  const bool hasCode = line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]);
  const int code = hasCode ? (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0') : 0;
  if (multiLineCode_ != 0) {
    // Inside a multi-line reply only its last line counts.
    if (code != multiLineCode_ || (line.size() > 3 && line[3] == '-')) return false;
    multiLineCode_ = 0;
  } else {
    if (!line.empty() && line[0] == '-') return false;
    if (!hasCode) throw EInetError(BadServerResponseMessage(line));
    if (line.size() > 3 && line[3] == '-') {
      multiLineCode_ = code;
      return false;
    }
  }
  reply.code = code;
  reply.text = std::string(TrimBlanks(std::string_view(line).substr(3)));
  return true;
}

TFTPDialogue::TFTPDialogue(const TURLParts& parts, std::string url)
    : parts_(parts), url_(std::move(url)), announcedSize_(kUndeterminedSize) {}

// Each call checks the reply to the previous command, writes the next one into command and
// advances step_. Replies to REST 100 and REST 0 are taken whatever their code.
TFTPAction TFTPDialogue::HandleReply(const TFTPReply& reply, std::string& command) {
  const auto refuse = [&] { return EInetError(FTPErrorMessage(reply.code, reply.text)); };
  switch (step_) {
    case 1:
      if (!OneOf(reply.code, {220, 120})) throw refuse();
      command = "USER " + (parts_.user.empty() ? std::string("anonymous") : parts_.user);
      break;
    case 2:
      if (!OneOf(reply.code, {331, 230})) throw refuse();
      // The built-in password goes only with a login where both fields are empty; a user with an
      // empty password sends "PASS " alone.
      command = "PASS " + (parts_.user.empty() && parts_.password.empty()
                               ? std::string(kAnonymousFTPPassword)
                               : parts_.password);
      break;
    case 3:
      if (reply.code != 230) throw refuse();
      command = "REST 100";
      break;
    case 4:
      command = "REST 0";
      break;
    case 5:
      command = "TYPE I";
      break;
    case 6:
      if (reply.code != 200) throw refuse();
      // Advanced here because this return skips the shared increment; command is left as it was.
      ++step_;
      return TFTPAction::OpenDataSocketAndSendPort;
    case 7:
      if (reply.code != 200) throw refuse();
      command = "RETR " + parts_.path;
      break;
    case 8: {
      // RFC 959 lets a server answer 125 when the data connection is
      // already open (as some do in active mode) where others answer 150.
      if (!OneOf(reply.code, {150, 125})) throw refuse();
      // "(N bytes)": the digits right after the first "(".
      const std::size_t open = reply.text.find('(');
      // -1 means no digits. "(1234 bytes)" yields 1234, stopping at the blank; with no "(" the
      // loop does not run and announcedSize_ keeps kUndeterminedSize. Stopping at
      // kUndeterminedSize keeps the sum from overflowing.
      std::int64_t size = -1;
      for (std::size_t i = open == std::string::npos ? reply.text.size() : open + 1;
           i < reply.text.size() && IsDigit(reply.text[i]) && size < kUndeterminedSize; ++i)
        size = (size < 0 ? 0 : size * 10) + (reply.text[i] - '0');
      if (size >= kUndeterminedSize) throw EInetError(DocumentTooLargeMessage(url_));
      if (size >= 0) announcedSize_ = static_cast<std::int32_t>(size);
      // Any further reply falls to the default case and throws.
      step_ = 9;
      return TFTPAction::AcceptDataConnection;
    }
    default:
      throw refuse();
  }
  ++step_;
  return TFTPAction::Send;
}

// Host order, high byte first: 0xC0A80001 with port 5001 gives "PORT 192,168,0,1,19,137", as 5001
// is 19 * 256 + 137.
std::string TFTPDialogue::PortCommand(std::uint32_t address, std::uint16_t port) {
  return "PORT " + std::to_string(address >> 24 & 255) + "," + std::to_string(address >> 16 & 255) +
         "," + std::to_string(address >> 8 & 255) + "," + std::to_string(address & 255) + "," +
         std::to_string(port >> 8) + "," + std::to_string(port & 255);
}

}  // namespace korvane
