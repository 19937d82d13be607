// The download stream of a URL text; see inet_synchro_stream.h.
#include "net/inet_synchro_stream.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "base/errors.h"
#include "base/host.h"
#include "base/temp_file.h"
#include "corpus/corpus_state.h"
#include "net/inet_errors.h"

namespace korvane {
namespace {

// How long one wait for a hand-over lasts while a caller waits for the
// download, before messages run again.
constexpr int kWaitSliceMs = 20;

}  // namespace

// Opens the temporary download file for reading and writing with shared write access, and
// registers it in the corpus's OpenFiles.
TInetSynchroStream::TInetSynchroStream(CorpusState& state, const std::string& url,
                                       std::int32_t sizeLimit)
    : TFileSynchroStream(TempFileName(kDownloadFilePrefix), TFileOpenMode::ReadWriteShareWrite,
                         &state.corpus.OpenFiles),
      state_(state),
      url_(url),
      sizeLimit_(sizeLimit) {
  // While this flag is set, the destructor deletes the download file. Code that clears it keeps
  // the file.
  PrivateCopy = true;
  try {
    // The thread must exist before Connect, because Connect tells it which socket to watch. Each
    // hand-over of the thread calls Step on this stream.
    thread_ = std::make_unique<TInetThread>(state_.host, [this](TInetEvent e) { return Step(e); });
    if (!ParseURL(url_, parts_)) throw EInetError(BadURLMessage(url_));
    Connect(true);
    // Starting after Connect means the first poll already watches the control socket the request
    // went out on.
    thread_->Start();
    AwaitHeader();
  } catch (...) {
    // The thread ends first, so no Step can run during the cleanup. The file is removed whatever
    // stage the failure came from.
    thread_.reset();
    if (Downloading()) Disconnect();
    std::remove(FileName().c_str());
    throw;
  }
}

TInetSynchroStream::~TInetSynchroStream() {
  // Resetting the thread joins it before anything Step touches is torn down.
  thread_.reset();
  try {
    if (Downloading()) Disconnect();
  } catch (...) {
    // A frame that fails to take a notification must not stop the release.
  }
  // The file stays on disk only when PrivateCopy has been cleared.
  if (PrivateCopy) std::remove(FileName().c_str());
}

std::int32_t TInetSynchroStream::GetSize() { return totalSize_; }

bool TInetSynchroStream::WaitFor(std::int32_t count) {
  // The tick difference is unsigned, so it stays right across a wrap. For example, start
  // 0xFFFFFF00 and now 0x100 give 0x200, which is 512 ms.
  const std::uint32_t start = state_.host.GetTickCount();
  while (state_.host.GetTickCount() - start < 2000 && Downloading() && received_ < count)
    LetPendingMessagesRun(state_.host, kWaitSliceMs);
  return received_ >= count || !Downloading();
}

void TInetSynchroStream::AwaitHeader() {
  Host& host = state_.host;
  Corpus& corpus = state_.corpus;
  const std::uint32_t start = host.GetTickCount();
  // Every condition that can end the wait early is checked again after each slice of pending
  // messages.
  while (host.GetTickCount() - start < kHeaderWaitMs && !headerReceived_ && !complete_ && !failed_ &&
         !corpus.StopURLLoading && Downloading())
    LetPendingMessagesRun(host, kWaitSliceMs);
  // A failure after the header has been reported (see Step) and keeps the
  // text with what arrived, whether it came before this wait ended or after.
  if (failed_ && !headerReceived_) throw EInetError(errorText_);
  if (corpus.StopURLLoading) throw EAbort();
  if (!headerReceived_) throw EInetError(ConnectionTimeoutMessage());
  // A failure after the header leaves totalSize_ at the bytes received, possibly 0. It is not
  // reported as zero length because Step has already shown it.
  if (totalSize_ == 0 && !failed_) throw EInetError(ZeroLengthMessage(url_));
  // A download that completed or failed during the wait is never counted and gets no progress box.
  if (Downloading()) {
    counted_ = true;
    ++corpus.UnfinishedURLs;
    host.URLBoxAdd(url_, totalSize_);
    // What arrived with the header: the box shows it at once.
    if (received_ > 0) host.URLBoxUpdate(url_, received_);
  }
}

// Also used for a redirection from Step. redirections_ is not reset here, so the limit applies to
// the whole chain of redirections.
void TInetSynchroStream::Connect(bool insideCreate) {
  stage_ = TStage::Connect;
  if (Downloading()) throw EInetError(AlreadyConnectedMessage());
  Host& host = state_.host;
  totalSize_ = kUndeterminedSize;
  received_ = 0;
  headerReceived_ = false;
  lastArrival_ = host.GetTickCount();
  complete_ = false;
  connectionClosed_ = false;
  buffer_.Clear();
  // A fresh response and FTP dialogue for each connection, so nothing from a redirected request
  // carries over.
  response_ = THTTPResponse(url_);
  replyReader_ = TFTPReplyReader();
  ftp_ = std::make_unique<TFTPDialogue>(parts_, url_);

  host.StatusText(ResolvingHostStatus(parts_.host));
  in_addr address{};
  if (!ResolveHost(parts_.host, address)) throw EInetError(UnknownHostMessage(parts_.host));
  control_ = CreateStreamSocket();
  if (!control_.Valid()) throw EInetError(CreateClientSocketMessage());
  host.StatusText(ContactingHostStatus(parts_.host));
  std::function<void()> betweenWaits;
  // When called from Step, the connect wait runs no messages and cannot be stopped through
  // StopURLLoading.
  if (insideCreate) {
    betweenWaits = [this] {
      state_.host.ProcessMessages();
      if (state_.corpus.StopURLLoading) throw EAbort();
    };
  }
  // std::stoi throws on a port that is not a number. Step and the constructor catch that like any
  // other error.
  const int error = ConnectSocket(control_, address, static_cast<std::uint16_t>(std::stoi(parts_.port)),
                                  kConnectTimeoutMs, betweenWaits);
  if (error != 0) {
    control_.Close();
    // ConnectSocket reports an errno value. The message uses the socket error number mapped from
    // it.
    throw EInetError(ConnectFailedMessage(parts_.host, WinSockErrorFromErrno(error)));
  }
  host.StatusText(HostContactedStatus(parts_.host));
  connectionState_ = TConnectionState::Connected;
  thread_->SetWatchedSocket(control_.Handle());
  if (parts_.scheme == TURLScheme::HTTP) {
    Send(HTTPRequest(parts_));
  } else {
    // Nothing is sent yet. Send("") only moves the state on, so the server's greeting is read as
    // the first header reply.
    ftp_->Start();  // the greeting comes first
    Send("");
  }
}

void TInetSynchroStream::Send(const std::string& request) {
  stage_ = TStage::Send;
  if (!request.empty()) {
    const int error = SendAll(control_, request, kSendTimeoutMs);
    if (error != 0) throw EInetError(SendFailedMessage(parts_.host, WinSockErrorFromErrno(error)));
  }
  // After sending any FTP command the stream stays in the header stage until the data connection
  // is accepted.
  connectionState_ = TConnectionState::RequestSent;
  stage_ = TStage::ReceiveHeader;
}

bool TInetSynchroStream::Step(TInetEvent event) {
  try {
    // Stopping and a poll failure end the download quietly. The stream is not marked failed and it
    // keeps what arrived.
    if (state_.corpus.StopURLLoading || event == TInetEvent::Error) {
      if (Downloading()) Disconnect();
      return false;
    }
    if (event == TInetEvent::Readable) Receive();
    // A server that holds the connection without sending would keep the
    // download waiting for ever.
    if (event == TInetEvent::Idle && headerReceived_ && Downloading() &&
        state_.host.GetTickCount() - lastArrival_ >= kIdleTimeoutMs)
      throw EInetError(ConnectionTimeoutMessage());
    // Returns false once a complete transfer has disconnected, which ends the thread.
    return Downloading();
  } catch (const EAbort&) {
    if (Downloading()) Disconnect();
    return false;
  } catch (const std::exception& e) {
    failed_ = true;
    errorText_ = e.what();
    if (Downloading()) Disconnect();
    // Once the header is in, the text exists (or is about to) and keeps what
    // arrived; the user learns here, once, that it ended early. Before it,
    // the error is Create's.
    if (headerReceived_) state_.host.ShowError(errorText_);
    return false;
  }
}

void TInetSynchroStream::Receive() {
  int freeSpace = 0;
  // freeSpace 0 means the buffer is full. The buffered lines are still parsed below.
  char* at = buffer_.PrepareReceive(freeSpace);
  bool closed = false;
  if (freeSpace > 0) {
    const ssize_t n = ::recv(WatchedSocket().Handle(), at, static_cast<std::size_t>(freeSpace), MSG_DONTWAIT);
    if (n < 0) {
      // The socket is read without blocking. A readiness report with nothing to read returns
      // quietly.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      throw EInetError(ReceiveFailedMessage(parts_.host, WinSockErrorFromErrno(errno)));
    }
    // A zero-byte read is the peer closing the connection. lastArrival_ is only moved on by real
    // bytes, so the idle timeout is unaffected.
    if (n == 0) closed = true;
    else lastArrival_ = state_.host.GetTickCount();
    buffer_.Received(static_cast<int>(n));
  }
  if (stage_ == TStage::ReceiveHeader) {
    const THeaderProgress progress =
        parts_.scheme == TURLScheme::HTTP ? HandleHTTPHeader() : HandleFTPReplies();
    if (progress == THeaderProgress::Reconnected) return;  // closed was the old connection's
    if (progress == THeaderProgress::NeedMore) {
      if (closed) throw EInetError(ClosedBeforeReplyMessage(parts_.host));
      return;
    }
  }
  // Bytes that followed the header in the same receive are appended at once. After Done the rest
  // of the buffer is body.
  AppendData();
  if (closed && Downloading()) {
    connectionClosed_ = true;
    // Cut off before the announced end: the text keeps what arrived, and
    // the user learns that it is incomplete.
    if (totalSize_ != kUndeterminedSize && received_ < totalSize_)
      throw EInetError(DownloadTruncatedMessage(url_, received_, totalSize_));
    // With an undetermined size, the server closing the connection is the only end, so it counts
    // as complete.
    complete_ = true;
    Disconnect();
  }
}

TInetSynchroStream::THeaderProgress TInetSynchroStream::HandleHTTPHeader() {
  std::string line;
  while (buffer_.NextHTTPLine(line))
    if (response_.HandleLine(line)) return EndOfHTTPHeader();
  if (buffer_.Full()) {
    // A line longer than the buffer: fatal when the client needs it, else
    // skipped (servers send long cookies and policies).
    if (response_.NeedsWholeLine(buffer_.Unread())) throw EInetError(NotHTTPServerMessage());
    // The discarded line is dropped so that later lines can fit in the buffer.
    buffer_.DiscardLine();
  }
  return THeaderProgress::NeedMore;
}

TInetSynchroStream::THeaderProgress TInetSynchroStream::EndOfHTTPHeader() {
  if (response_.RedirectionPending) {
    // A missing target and too many hops are both reported as HTTP errors.
    if (response_.RedirectURL.empty()) throw EInetError(HTTPErrorMessage(RedirectURLMissingText()));
    // The pre-increment refuses the 11th redirection, so 10 are followed.
    if (++redirections_ > kMaxRedirections)
      throw EInetError(HTTPErrorMessage(TooManyRedirectionsText()));
    // The target is resolved against the current URL before url_ and parts_ are replaced.
    const std::string target = ResolveRedirectURL(url_, parts_, response_.RedirectURL);
    // Disconnect must come first, because Connect throws "Already connected." while a transfer
    // runs.
    Disconnect();
    TURLParts parts;
    if (!ParseURL(target, parts)) throw EInetError(BadURLMessage(target));
    url_ = target;
    parts_ = parts;
    Connect(false);
    return THeaderProgress::Reconnected;
  }
  connectionState_ = TConnectionState::HeaderReceived;
  headerReceived_ = true;
  // This may still be the undetermined size when the server gave none.
  totalSize_ = response_.TotalSize;
  state_.host.StatusText("");
  stage_ = TStage::ReceiveData;
  return THeaderProgress::Done;
}

TInetSynchroStream::THeaderProgress TInetSynchroStream::HandleFTPReplies() {
  std::string line;
  TFTPReply reply;
  while (buffer_.NextFTPLine(line)) {
    // Lines that do not yield a reply are skipped.
    if (!replyReader_.Parse(line, reply)) continue;
    std::string command;
    switch (ftp_->HandleReply(reply, command)) {
      case TFTPAction::Send:
        Send(command + "\r\n");
        break;
      case TFTPAction::OpenDataSocketAndSendPort:
        OpenDataSocket();
        break;
      case TFTPAction::AcceptDataConnection:
        AcceptDataConnection();
        // The buffer now belongs to the data connection. Returning Reconnected keeps Receive from
        // appending control-connection text.
        return THeaderProgress::Reconnected;
    }
  }
  // A full buffer with no complete reply line cannot be parsed further.
  if (buffer_.Full()) throw EInetError(BadServerResponseMessage(std::string(buffer_.Unread())));
  return THeaderProgress::NeedMore;
}

void TInetSynchroStream::OpenDataSocket() {
  listener_ = CreateStreamSocket();
  if (!listener_.Valid()) throw EInetError(CreateDataSocketMessage());
  bool failedBind = false;
  // Listens on any free port with a backlog of 50. failedBind tells which of the two steps failed.
  if (ListenOnAnyPort(listener_, 50, failedBind) != 0)
    throw EInetError(failedBind ? BindDataSocketMessage() : ListenDataSocketMessage());
  std::uint32_t anyAddress = 0;
  std::uint16_t dataPort = 0;
  std::uint32_t localAddress = 0;
  std::uint16_t controlPort = 0;
  if (!LocalAddress(listener_, anyAddress, dataPort) || !LocalAddress(control_, localAddress, controlPort))
    throw EInetError(BindDataSocketMessage());
  // The listener is bound to the any-address, so the PORT command takes the address from the
  // control socket and the port from the listener.
  Send(TFTPDialogue::PortCommand(localAddress, dataPort) + "\r\n");
}

void TInetSynchroStream::AcceptDataConnection() {
  totalSize_ = ftp_->AnnouncedSize();
  // This blocks the user-interface thread for up to kDataConnectionTimeoutMs.
  data_ = AcceptWithin(listener_, kDataConnectionTimeoutMs);
  if (!data_.Valid()) throw EInetError(NoDataConnectionMessage());
  listener_.Close();
  buffer_.Clear();  // what it held came from the control connection
  // From here WatchedSocket also returns data_, since it is valid.
  thread_->SetWatchedSocket(data_.Handle());
  connectionState_ = TConnectionState::HeaderReceived;
  headerReceived_ = true;
  state_.host.StatusText("");
  stage_ = TStage::ReceiveData;
}

void TInetSynchroStream::AppendData() {
  if (connectionState_ != TConnectionState::HeaderReceived) throw EInetError(HeaderNotReceivedMessage());
  const std::string_view bytes = buffer_.Unread();
  std::int32_t count = static_cast<std::int32_t>(bytes.size());
  // Bytes past the announced end belong to nothing we asked for.
  if (totalSize_ != kUndeterminedSize) count = std::min(count, totalSize_ - received_);
  // The whole buffer is consumed even when fewer bytes are written. For example, with total 1000,
  // received 900 and 250 bytes buffered, 100 are written and 150 dropped.
  buffer_.Consume(static_cast<int>(bytes.size()));
  if (count > 0) {
    // The check leaves the file below the limit. With limit 1000 and 900 received, a further 100
    // bytes throw.
    if (count >= sizeLimit_ - received_) throw EInetError(DocumentTooLargeMessage(url_));
    std::int32_t written = 0;
    {
      // Readers on other threads take the same lock, so they never see the position moved to the
      // end mid-write.
      std::lock_guard<std::recursive_mutex> guard(lock_);
      Seek(0, 2);
      written = Write(bytes.data(), count);
    }
    // Bytes that were written count even when the write falls short, so the text keeps them.
    if (written > 0) received_ += written;
    if (written != count) throw EInetError(DownloadWriteFailedMessage(url_, FileName()));
    // Before Create returns there is no progress box to update yet.
    if (counted_) state_.host.URLBoxUpdate(url_, received_);
  }
  // When the size is undetermined this holds only if received_ reaches that value.
  if (received_ == totalSize_) {
    complete_ = true;
    Disconnect();
  }
}

void TInetSynchroStream::Disconnect() {
  stage_ = TStage::Disconnect;
  if (!Downloading()) throw EInetError(AlreadyDisconnectedMessage());
  connectionState_ = TConnectionState::Disconnected;
  // From here GetSize reports the bytes that arrived rather than the announced size.
  totalSize_ = received_.load();
  // The thread stops polling the sockets before they are closed.
  if (thread_) thread_->SetWatchedSocket(-1);
  control_.Close();
  data_.Close();
  listener_.Close();
  Host& host = state_.host;
  host.CorpusInfoChanged();
  host.StatusText("");
  // counted_ makes sure UnfinishedURLs is decremented at most once per download.
  if (counted_) {
    counted_ = false;
    --state_.corpus.UnfinishedURLs;
    host.URLBoxRemove(url_);
  }
}

}  // namespace korvane
