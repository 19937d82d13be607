// The concordance writer: a concordance as a plain-text file or an HTML page.
//
// It walks the hit list in its current order, rebuilds each hit's line with
// the export's own context and suppress settings, and writes one record per
// hit: an optional information line (text name, line, page), the values of
// the tracked tags, the hit's number with its letter, and the line with the
// hit marked ("[[" … "]]" in text, a highlighted cell split at the hit in
// HTML). A plain-text keyword-in-context export makes two passes over the
// hits: the first finds the largest hit column, the second indents every
// line so that all hits start in that column.
//
// The lines are built a batch of hits at a time, through the texts' own
// readers, while the texts' sources keep the blocks they read: hits in
// text order read each block of the text once.
//
// The batch search writes its result files with the same HTML head, record
// and tail. For scripts the same lines become records (record_writer.h):
// each hit's line split into its left context, the hit and its right
// context, with the hit's text, line, page, position and tracked tags.
// Everything here runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "search/line_builder.h"
#include "output/record_writer.h"

namespace korvane {

class ConcordConfig;
class Corpus;
struct SearchState;
struct TFont;
class TConcordItems;
class TTagQuery;
class TConcordItem;
class TPrintLayout;
class TPrintPainter;

// What an export writes. The command line maps its flags onto these fields;
// DefaultOutputOptions gives the values the Save command starts from.
struct TConcordanceOutputOptions {
  std::int32_t MaximumLines = 0;  // 0: every hit
  bool ShowFileNames = false;
  bool ConcealHits = false;        // hit characters written as "_"
  bool ConcealCollocates = false;  // collocate characters written as "_"
  bool LineNumbers = false;
  bool PageNumbers = false;
  bool RelativeLines = false;  // counts only together with PageNumbers
  bool TrackedTags = false;
  bool SortLabels = false;  // the letters the user assigned
  bool Html = false;
  // The charset the HTML head declares when the export is written in
  // another encoding than the code page; empty: that of NormalFont.
  std::string Charset;
  // The context of the lines and the classes they leave out.
  std::uint8_t ContextType = ctxCharacters;
  std::int32_t ContextSizes[4] = {40, 8, 3, 1};
  bool SuppressTags = false;
  bool SuppressPartOfSpeech = false;
  bool SuppressWords = false;
};

// The list's display block, conceal states and suppress flags, with file
// names shown when the corpus holds more than one text.
TConcordanceOutputOptions DefaultOutputOptions(const TConcordItems& list, const Corpus& corpus);

// The charset name the HTML head declares for a code page; empty for a code
// page without one.
std::string HtmlCharsetName(std::uint32_t codePage);

// The text that ends an HTML export, line break included.
inline constexpr const char* kHtmlTail = "</table>\r\n\r\n</body>\r\n\r\n</html>\r\n";

class TConcordanceWriter {
 public:
  // A writer for the hits of list over state's corpus and settings; tags
  // answers the line, page and tracked-tag questions. All must outlive it.
  TConcordanceWriter(SearchState& state, TConcordItems& list, const TTagQuery& tags,
                     const TConcordanceOutputOptions& options);
  TConcordanceWriter(const TConcordanceWriter&) = delete;
  TConcordanceWriter& operator=(const TConcordanceWriter&) = delete;

  // Writes the whole export to out: the head (HTML), one record per hit up
  // to MaximumLines, the tail (HTML). Shows a progress form captioned
  // "Saving" and lets pending messages run once per hit; on Cancel it stops
  // at once, leaving what was written (no HTML tail), and returns false.
  // The texts must stay loaded meanwhile (the caller holds the Saving busy
  // flag); hits deleted meanwhile are not written. Errors of the stream
  // show in its state.
  bool Write(std::ostream& out, const std::string& title);
  // Write into the file path, which is replaced only when the whole text is
  // ready (after a Cancel, with what was written). Throws Exception "Unable
  // to open file: path." when the file cannot be written; the previous file
  // is then unchanged. Returns false after a Cancel.
  bool Save(const std::string& path, const std::string& title);
  // The printing mode: one pass under a progress form captioned "Printing",
  // each record through the print layout (information and tag lines as
  // wrapped texts in NormalFont; the number with the line as a wrapped text
  // for the Lines and Sentence contexts, else as a KWIC line with the hit
  // marked "[[" … "]]"). Returns false after a Cancel; the pages laid out so
  // far stay. The HTML option is ignored.
  bool Print(TPrintLayout& print);
  // The fields of the records: "text", "line", "page", "position", "left",
  // "hit", "right", then "tag:" + the name of each tracked tag.
  std::vector<std::string> RecordFields() const;
  // After records.Begin with RecordFields: one record per hit up to
  // MaximumLines, in list order, its line built and concealed as Write
  // builds it; textNames holds the texts' names in UTF-8 by text index. A
  // line or page that is not known, and a tag that has no value, are
  // written as nothing (null). Progress, Cancel and the return value as for
  // Write.
  bool WriteHitRecords(TRecordWriter& records, const std::vector<std::string>& textNames);

  // The HTML head: charset, or when it is empty the charset of NormalFont's
  // character set (codePage is the current language's, for the sets that
  // have none of their own), title "Search Result for '<title>'", the styles
  // of NormalFont, HiliteFont and CollocateFont, the table and its column
  // headers (one text column for the Lines and Sentence contexts, two
  // otherwise).
  static void WriteHtmlHead(std::ostream& out, const ConcordConfig& config, std::uint32_t codePage,
                            std::uint8_t contextType, const std::string& title,
                            const std::string& charset = {});
  // The record of hit number index (0-based) with its built line, the line
  // indented by indent spaces (text only).
  void WriteRecord(std::ostream& out, int index, const TConcordItem& item, TConcordLine line,
                   int indent) const;
  static void WriteHtmlTail(std::ostream& out);

 private:
  // Called for each hit of the last pass with its index, line and indent;
  // then once after each batch of hits.
  using TRecordSink = std::function<void(int index, TConcordLine line, int indent)>;

  // The hit's line as the export shows it, read through reader;
  // "<out of memory>" without segments when it cannot be built (or there is
  // no reader). Tabs become spaces.
  TConcordLine ExportLine(TBufStream* reader, const TConcordItem& item) const;
  // The hit column ExportLine's line would have, 0 when it has none; reads
  // only up to the hit.
  std::int32_t ExportHitColumn(TBufStream* reader, const TConcordItem& item) const;
  // Calls each for the hits at list positions [first, first + count) in
  // order, with the hit's list position, the reader of its text (null when
  // the text is gone) and the hit, while the texts' sources keep the blocks
  // they read. Asks next before each hit and returns false, stopping, when
  // it says no; stops early, returning true, at hits deleted meanwhile.
  using THitTask = std::function<void(int index, TBufStream* reader, const TConcordItem& item)>;
  bool ForEachHit(int first, int count, const std::function<bool()>& next, const THitTask& each);
  // Text name, line and page of the hit, as the options ask for them; on
  // its own, or appended to text.
  std::string InformationText(const TConcordItem& item) const;
  void AppendInformation(std::string& text, const TConcordItem& item) const;
  // "   1. " with the letter when sort labels are on.
  std::string NumberText(int index, const TConcordItem& item) const;
  // The line's hit and collocate characters as "_" where concealed.
  void Conceal(TConcordLine& line) const;
  // The export loop: passes over the hits up to MaximumLines under a
  // progress form, a batch of hits at a time, calling record with each
  // hit's index, line and indent in the last pass and batchDone after each
  // batch of it (also one cut short by a Cancel). Lets pending messages run
  // before each hit. Returns false after a Cancel.
  bool WriteRecords(const char* caption, int passes, const TRecordSink& record,
                    const std::function<void()>& batchDone);
  void PrintRecord(TPrintLayout& print, int index, const TConcordItem& item,
                   TConcordLine line) const;
  // The record's text appended to out.
  void AppendRecord(std::string& out, int index, const TConcordItem& item, TConcordLine line, int indent) const;
  void AppendNumber(std::string& out, int index, const TConcordItem& item) const;
  void AppendHtmlLine(std::string& out, TConcordLine line) const;
  void AppendTextLine(std::string& out, TConcordLine line, int indent) const;

  SearchState& state_;
  TConcordItems& list_;
  const TTagQuery& tags_;
  TConcordanceOutputOptions options_;
  int tagLabelWidth_ = 0;
  // The line settings and fonts of this export.
  TLineSettings lineSettings_;
  TLineFonts fonts_;
};

// The concordance print command after its dialog: begins a job titled
// title with footer on painter (false, with nothing printed, when there is
// no printer or the setup dialog is cancelled), runs the writer in its
// printing mode under the busy cursor and ends the job, also after an error
// or a Cancel, so that the pages laid out so far are printed.
bool PrintConcordance(SearchState& state, const TFont& font, TConcordItems& list, const TTagQuery& tags,
                      const TConcordanceOutputOptions& options, TPrintPainter& painter,
                      const std::string& title, const std::string& footer);

}  // namespace korvane
