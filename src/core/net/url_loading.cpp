// Opening URL texts and waiting for downloads; see url_loading.h.
#include "net/url_loading.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/host.h"
#include "corpus/corpus_state.h"
#include "net/inet_errors.h"
#include "net/inet_synchro_stream.h"

namespace korvane {
namespace {

// How long one wait for the downloads lasts before the progress is redrawn.
constexpr int kDownloadWaitSliceMs = 50;

const TInetSynchroStream* AsDownload(const TSynchroStream* stream) {
  // Null for every other kind of stream.
  return dynamic_cast<const TInetSynchroStream*>(stream);
}

// The percentage of the running downloads' bytes that arrived; 0 while one
// of their sizes is undetermined.
int DownloadPercent(const Corpus& corpus) {
  // 64-bit sums keep several large downloads from overflowing. For example, 300 of 1200 bytes
  // gives 25.
  std::int64_t received = 0;
  std::int64_t total = 0;
  for (const TCorpusText& text : corpus.Texts) {
    const TInetSynchroStream* download = AsDownload(text.CorpusStreams.get());
    if (download == nullptr || !download->Downloading()) continue;
    const std::int32_t size = download->TotalSize();
    // One undetermined size makes the overall share unknown, so it shows 0.
    if (size == kUndeterminedSize) return 0;
    received += download->Received();
    total += size;
  }
  return total > 0 ? static_cast<int>(received * 100 / total) : 0;
}

}  // namespace

std::unique_ptr<TSynchroStream> OpenURLText(CorpusState& state, std::string& name) {
  auto stream = std::make_unique<TInetSynchroStream>(state, name);
  // name is only changed after the constructor has succeeded.
  name = stream->URL();
  return stream;
}

bool IsLiveDownload(const TSynchroStream& stream) { return AsDownload(&stream) != nullptr; }

bool IsDownloading(const TSynchroStream& stream) {
  const TInetSynchroStream* download = AsDownload(&stream);
  return download != nullptr && download->Downloading();
}

void WaitForURLDownloads(CorpusState& state) {
  Corpus& corpus = state.corpus;
  if (corpus.UnfinishedURLs <= 0) return;
  {
    // The progress object lives inside this block, so it is destroyed before the function returns.
    std::unique_ptr<TProgressForm> progress = state.host.CreateProgress(false);
    progress->Caption = LoadingURLsCaption();
    progress->Show();
    std::string shownLabel;
    int shownPercent = -1;
    while (corpus.UnfinishedURLs > 0) {
      const std::string label = WaitingForURLsLabel(corpus.UnfinishedURLs);
      const int percent = DownloadPercent(corpus);
      // The progress is redrawn only when the label or the percentage changes.
      if (label != shownLabel || percent != shownPercent) {
        progress->ProgressLabel = shownLabel = label;
        progress->ProgressBar = shownPercent = percent;
        progress->Update();
      }
      LetPendingMessagesRun(state.host, kDownloadWaitSliceMs);
      // A non-zero Tag sets StopURLLoading. The loop goes on until every download has seen the
      // flag and UnfinishedURLs falls to 0.
      if (progress->Tag != 0) corpus.StopURLLoading = true;
    }
  }
}

}  // namespace korvane
