// The question before a search or a word list while downloads still run:
// a warning whose focused answer is No, so that Enter does not start work on
// a corpus that is still arriving.
#include "corpus/unfinished_urls.h"

#include <gtest/gtest.h>

#include "base/scripted_host.h"
#include "corpus/corpus.h"

namespace korvane {
namespace {

TEST(UnfinishedURLsTest, AsksWithNoFocusedOnlyWhileDownloadsRun) {
  struct Case {
    TUnfinishedWork work;
    const char* question;
  } cases[] = {
      {TUnfinishedWork::Search,
       "There are unfinished URL(s). Search results may be incomplete. Continue anyway?"},
      {TUnfinishedWork::Frequency,
       "There are unfinished URL(s). Frequency results may be incomplete. Continue anyway?"},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    Corpus corpus;
    EXPECT_TRUE(ConfirmUnfinishedURLs(host, corpus, c.work));
    EXPECT_TRUE(host.messages.empty()) << "nothing to ask without downloads";

    corpus.UnfinishedURLs = 1;
    EXPECT_FALSE(ConfirmUnfinishedURLs(host, corpus, c.work)) << "the focused answer is No";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.question);
    EXPECT_EQ(host.messages[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(host.messages[0].focused, TMsgDlgBtn::mbNo);
    host.answers.push_back(TModalResult::mrYes);
    EXPECT_TRUE(ConfirmUnfinishedURLs(host, corpus, c.work));
  }
}

}  // namespace
}  // namespace korvane
