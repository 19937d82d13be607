// The concordance writer: the export loop with its progress and passes, the
// HTML head and tail, and the records.
#include "output/concordance_writer.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>

#include "base/errors.h"
#include "base/ini_file.h"
#include "corpus/corpus.h"
#include "corpus/synchro_stream.h"
#include "search/search_state.h"
#include "output/print_layout.h"
#include "results/concord_items.h"
#include "language/language_table.h"
#include "results/tag_query.h"
#include "search/line_readers.h"

namespace korvane {

namespace {

constexpr const char* kLineBreak = "\r\n";
// The hits whose lines are built while the texts' sources keep the blocks
// they read, and between two writes of the text built for them.
constexpr int kBatchHits = 4096;
// Every other record (hits 1, 3, 5, … as numbered) has this background.
constexpr const char* kShadedRow = "bgcolor=\"#E7FAFE\"";

struct CharsetName {
  std::uint32_t CodePage;
  const char* Name;
};

constexpr CharsetName kCharsets[] = {
    {1252, "windows-1252"},      {20105, "us-ascii"},     {28592, "iso-8859-2"},
    {1250, "windows-1250"},      {1251, "windows-1251"},  {1253, "windows-1253"},
    {1254, "windows-1254"},      {932, "shift-jis"},      {51932, "x-euc-jp"},
    {50220, "iso-2022-jp"},      {1257, "windows-1257"},  {950, "big5"},
    {936, "gb2312"},             {20866, "koi8-r"},       {949, "ks_c_5601"},
    {1255, "windows-1255"},      {862, "dos-862"},        {1256, "windows-1256"},
    {720, "dos-720"},            {874, "windows-874"},    {1258, "windows-1258"},
    {65001, "utf-8"},            {65000, "unicode-1-1-utf-7"}, {50225, "iso-2022-kr"},
    {52936, "hz-gb-2312"},       {28594, "iso-8859-4"},   {28595, "iso-8859-5"},
    {28597, "iso-8859-7"},       {28599, "iso-8859-9"},
};

// "#RRGGBB" of a colour held as 0x00BBGGRR.
std::string HtmlColor(std::int32_t color) {
  char text[8];
  // Eight bytes fit "#RRGGBB" and its terminating zero; the low byte is red, so 0x000080FF gives
  // "#FF8000".
  std::snprintf(text, sizeof text, "#%.2X%.2X%.2X", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

// The style block of one font in the HTML head.
std::string CssBlock(const TFont& font) {
  std::string css;
  // Each property ends with a line break except text-decoration, which is written only when
  // underline or strike-out is set; the head writes the closing line break and brace after the
  // block.
  css += (font.Style & fsBold) ? "font-weight: bold;" : "font-weight: normal;";
  css += kLineBreak;
  css += (font.Style & fsItalic) ? "font-style: italic;" : "font-style: normal;";
  css += kLineBreak;
  css += "font-size: " + std::to_string(font.Size) + "pt;" + kLineBreak;
  css += "color: " + HtmlColor(font.Color) + ";" + kLineBreak;
  if (font.Style & (fsUnderline | fsStrikeOut)) {
    css += "text-decoration: ";
    if (font.Style & fsUnderline) css += "underline ";
    if (font.Style & fsStrikeOut) css += "line-through";
    css += ";";
  }
  return css;
}

// The entity that stands for c in HTML text, or null when c stands for itself.
const char* HtmlEntity(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '&': return "&amp;";
    default: return nullptr;
  }
}

// text with "<" and "&" written as entities.
std::string HtmlText(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (char c : text) {
    // The result only grows, because each entity replaces a single character.
    if (const char* entity = HtmlEntity(c)) html += entity;
    else html += c;
  }
  return html;
}

// HtmlText of a line, moving its segments with the characters they cover: a
// segment that starts after an escaped character moves, one that holds it
// grows.
void EscapeHtmlLine(TConcordLine& line) {
  std::string html;
  html.reserve(line.Text.size());
  for (char c : line.Text) {
    const char* entity = HtmlEntity(c);
    if (!entity) {
      html += c;
      continue;
    }
    // For "a<b", c is '<' with at 1, and the entity "&lt;" is four characters long, so grow is 3.
    const auto at = static_cast<std::int32_t>(html.size());  // 0-based position of c
    const auto grow = static_cast<std::int32_t>(std::char_traits<char>::length(entity)) - 1;
    // Start is 1-based and at is 0-based. In "a<b", a segment over "b" (Start 3) has Start - 1 = 2
    // > 1 and moves to Start 6, where "b" stands in "a&lt;b". A segment over "<" (Start 2, Length
    // 1) covers at, so it grows to Length 4. Because at counts the escaped text so far, segments
    // moved by earlier entities stay comparable.
    for (TSVFormatInfo& segment : line.Format) {
      if (segment.Start - 1 > at) segment.Start += grow;
      else if (at < segment.Start - 1 + segment.Length) segment.Length += grow;
    }
    html += entity;
  }
  line.Text = std::move(html);
}

// s right-aligned in a field of width characters.
std::string RightAligned(const std::string& s, int width) {
  // A string at least width long is returned unchanged, not cut.
  if (static_cast<int>(s.size()) >= width) return s;
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// "N/A" for a number below 0, else prefix and the number.
std::string NumberOrNA(const char* prefix, std::int32_t n) {
  return n < 0 ? std::string("N/A") : prefix + std::to_string(n);
}

// These contexts put the whole line in one cell or column; the others split it at the hit into a
// left and a right column.
bool OneTextColumn(std::uint8_t contextType) { return contextType >= ctxLines; }

// The start of the line's hit segment, 0 when it has none.
std::int32_t HitColumnOf(const TConcordLine& line) {
  // Starts are 1-based elsewhere (they are used as Start - 1), so 0 cannot be a real column.
  for (const TSVFormatInfo& segment : line.Format)
    if (segment.Hit) return segment.Start;
  return 0;
}

// Where the hit stands in a built line: [from, to), or the end of the line
// twice when the line has no hit of some length.
std::pair<std::size_t, std::size_t> HitSpan(const TConcordLine& line) {
  for (const TSVFormatInfo& segment : line.Format)
    if (segment.Hit && segment.Length > 0) {
      // A segment that reaches past the end is clamped to the text, so the span never indexes
      // outside it.
      const auto from = std::min(line.Text.size(), static_cast<std::size_t>(segment.Start - 1));
      return {from, std::min(line.Text.size(), from + static_cast<std::size_t>(segment.Length))};
    }
  return {line.Text.size(), line.Text.size()};
}

}  // namespace

std::string HtmlCharsetName(std::uint32_t codePage) {
  // Searches the table linearly; the first entry with the code page wins.
  for (const CharsetName& entry : kCharsets)
    if (entry.CodePage == codePage) return entry.Name;
  return {};
}

TConcordanceOutputOptions DefaultOutputOptions(const TConcordItems& list, const Corpus& corpus) {
  TConcordanceOutputOptions options;
  // File names are shown only when there is more than one text to tell apart.
  options.ShowFileNames = corpus.Count() > 1;
  options.ConcealHits = list.Display.ConcealHits;
  options.ConcealCollocates = list.Display.ConcealCollocates;
  options.ContextType = list.Display.ContextType;
  std::copy(std::begin(list.Display.ContextSizes), std::end(list.Display.ContextSizes),
            std::begin(options.ContextSizes));
  options.SuppressTags = list.SuppressTags;
  options.SuppressPartOfSpeech = list.SuppressPartOfSpeech;
  options.SuppressWords = list.SuppressWords;
  return options;
}

TConcordanceWriter::TConcordanceWriter(SearchState& state, TConcordItems& list,
                                       const TTagQuery& tags,
                                       const TConcordanceOutputOptions& options)
    : state_(state), list_(list), tags_(tags), options_(options) {
  // This limits the context to the known kinds before it is used to index ContextSizes below.
  if (options_.ContextType > ctxSentence) options_.ContextType = ctxCharacters;
  if (options_.TrackedTags) {
    std::size_t longest = 0;
    const int count = tags_.TrackedTagCount();
    for (int t = 0; t < count; ++t) longest = std::max(longest, tags_.TrackedTagName(t).size());
    // The two extra characters fit the ": " after a name. With names "genre" and "author" the
    // width is 8, so "genre: " gets one leading space.
    tagLabelWidth_ = static_cast<int>(longest) + 2;
  }
  // The lines are built with the export's own context and suppress settings, not those of the
  // list's display.
  lineSettings_ = list_.LineSettingsFor(
      options_.ContextType, options_.ContextSizes[options_.ContextType],
      DisplayMask(options_.SuppressTags, options_.SuppressPartOfSpeech, options_.SuppressWords));
  fonts_ = LineFontsOf(state_.ConcordConfig);
}

bool TConcordanceWriter::WriteRecords(const char* caption, int passes, const TRecordSink& record,
                                      const std::function<void()>& batchDone) {
  const int count = list_.Count();
  // A MaximumLines of 0 or below writes every hit. With 10000 hits and MaximumLines 500, only the
  // first 500 in list order are written.
  const int hits = options_.MaximumLines > 0 ? std::min(count, options_.MaximumLines) : count;
  // At least 1, so the percentage below never divides by zero when there are no hits.
  const int total = std::max(1, hits * passes);

  std::unique_ptr<TProgressForm> progress = state_.host.CreateProgress(false);
  progress->Caption = caption;
  progress->ProgressLabel.clear();
  progress->Show();
  progress->Update();

  int done = 0;
  // Lets pending messages run before each hit; false after a Cancel.
  const auto next = [&] {
    state_.host.ProcessMessages();
    // A nonzero Tag is the Cancel signal. It is checked before counting, so the cancelled hit is
    // neither counted nor processed.
    if (progress->Tag != 0) return false;
    ++done;
    // The product is taken in 64 bits before dividing. With 3 hits and 2 passes (total 6), the bar
    // shows 50 after the third hit.
    progress->ProgressBar = static_cast<int>(static_cast<std::int64_t>(done) * 100 / total);
    progress->Update();
    return true;
  };
  std::int32_t widestColumn = 0;
  for (int pass = 1; pass <= passes; ++pass) {
    // The read-cache scopes are taken and released once per batch inside ForEachHit.
    for (int first = 0; first < hits; first += kBatchHits) {
      const int batch = std::min(kBatchHits, hits - first);
      bool going = true;
      if (pass < passes) {
        // The first of two passes only finds the largest hit column.
        going = ForEachHit(first, batch, next, [&](int, TBufStream* reader, const TConcordItem& item) {
          // The first pass needs only the hit column, not the whole line.
          widestColumn = std::max(widestColumn, ExportHitColumn(reader, item));
        });
      } else {
        going = ForEachHit(first, batch, next, [&](int i, TBufStream* reader, const TConcordItem& item) {
          TConcordLine line = ExportLine(reader, item);
          const std::int32_t column = HitColumnOf(line);
          // With widestColumn 30, a line whose hit starts at column 12 is indented by 18 spaces,
          // which puts its hit in column 30.
          const int indent = passes > 1 && column < widestColumn ? widestColumn - column : 0;
          record(i, std::move(line), indent);
        });
        // batchDone runs before the Cancel check, so the records of a batch cut short are still
        // handed on.
        if (batchDone) batchDone();
      }
      if (!going) return false;
    }
  }
  return true;
}

bool TConcordanceWriter::ForEachHit(int first, int count, const std::function<bool()>& next,
                                    const THitTask& each) {
  // While the batch is read, the sources keep the blocks the readers read:
  // the lines of hits in text order read each block once, instead of
  // reading the text around every hit afresh.
  std::vector<std::unique_ptr<TReadCacheScope>> kept;
  for (TCorpusText& text : state_.corpus.Texts)
    if (text.CorpusStreams) kept.push_back(std::make_unique<TReadCacheScope>(*text.CorpusStreams));
  for (int i = first; i < first + count; ++i) {
    if (!next()) return false;
    // The list can shrink while messages run, so the position is rechecked before each hit.
    // Stopping here still returns true.
    if (i >= list_.Count()) break;  // hits deleted meanwhile
    const TConcordItem& item = list_.Item(i);
    TBufStream* reader = nullptr;
    try {
      // If the reader cannot be had, reader stays null, and ExportLine turns that into the "<out
      // of memory>" line.
      reader = &LineReaderOf(state_.corpus, state_.ConcordConfig, item.TextIndex);
    } catch (const std::exception&) {
      // No reader: the line shows that it could not be built.
    }
    each(i, reader, item);
  }
  return true;
}

std::int32_t TConcordanceWriter::ExportHitColumn(TBufStream* reader, const TConcordItem& item) const {
  try {
    // A null reader, or a build that throws, yields column 0.
    if (reader) return ConcordLineHitColumn(*reader, item, lineSettings_, state_.Sentences, state_.Language);
  } catch (const std::exception&) {
    // "<out of memory>" has no hit column.
  }
  return 0;
}

bool TConcordanceWriter::Write(std::ostream& out, const std::string& title) {
  // Only plain-text exports with a character or word context are aligned on the hit, and only they
  // need the first pass.
  const bool twoPasses = !options_.Html && options_.ContextType <= ctxWords;
  if (options_.Html)
    WriteHtmlHead(out, state_.ConcordConfig, state_.Language.CodePage(), options_.ContextType,
                  title, options_.Charset);
  std::string text;
  const bool complete = WriteRecords(
      "Saving", twoPasses ? 2 : 1,
      [&](int i, TConcordLine line, int indent) { AppendRecord(text, i, list_.Item(i), std::move(line), indent); },
      [&] {
        // The buffered records are flushed after each batch, so at most one batch's text is held
        // in memory.
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
      });
  // After a Cancel the HTML tail is not written; what was flushed stays in out.
  if (!complete) return false;
  if (options_.Html) WriteHtmlTail(out);
  return true;
}

bool TConcordanceWriter::Print(TPrintLayout& print) {
  return WriteRecords(
      "Printing", 1,
      [&](int i, TConcordLine line, int) { PrintRecord(print, i, list_.Item(i), std::move(line)); }, {});
}

std::vector<std::string> TConcordanceWriter::RecordFields() const {
  std::vector<std::string> fields = {"text", "line", "page", "position", "left", "hit", "right"};
  for (int t = 0; t < tags_.TrackedTagCount(); ++t) fields.push_back("tag:" + tags_.TrackedTagName(t));
  return fields;
}

bool TConcordanceWriter::WriteHitRecords(TRecordWriter& records, const std::vector<std::string>& textNames) {
  const int tagCount = tags_.TrackedTagCount();
  // Line and page lookups return a negative number when unknown, and that becomes a null field.
  const auto numberOrNull = [&records](std::int32_t n) {
    if (n < 0) records.Null();
    else records.Integer(n);
  };
  return WriteRecords("Saving", 1, [&](int i, TConcordLine line, int) {
    const TConcordItem& item = list_.Item(i);
    Conceal(line);
    // The span is taken after concealing, so a concealed hit shows up as underscores in the "hit"
    // field.
    const auto [from, to] = HitSpan(line);
    const std::string_view text(line.Text);
    // An index outside textNames, including a negative one, gives a null text field.
    if (item.TextIndex >= 0 && static_cast<std::size_t>(item.TextIndex) < textNames.size())
      records.Utf8(textNames[static_cast<std::size_t>(item.TextIndex)]);
    else
      records.Null();
    // Fields are written in the order RecordFields lists them: text, line, page, position, left,
    // hit, right, then the tags.
    numberOrNull(tags_.LineNumberAt(item.TextIndex, item.HitStart));
    numberOrNull(tags_.PageNumberAt(item.TextIndex, item.HitStart));
    records.Integer(item.HitStart);
    records.Text(text.substr(0, from));
    records.Text(text.substr(from, to - from));
    records.Text(text.substr(to));
    for (int t = 0; t < tagCount; ++t) {
      if (const std::optional<std::string> value = tags_.TagValueAt(item.TextIndex, item.HitStart, t))
        records.Text(*value);
      else
        records.Null();
    }
    records.EndRecord();
  }, {});
}

bool TConcordanceWriter::Save(const std::string& path, const std::string& title) {
  std::ostringstream text;
  const bool complete = Write(text, title);
  WriteFileAtomically(path, text.view(), UnableToOpenFileMessage(path));
  return complete;
}

TConcordLine TConcordanceWriter::ExportLine(TBufStream* reader, const TConcordItem& item) const {
  // This is the result when there is no reader.
  TConcordLine line{kOutOfMemoryLine, {}};
  try {
    if (reader) line = BuildConcordLine(*reader, item, lineSettings_, fonts_, state_.Sentences, state_.Language);
  } catch (const std::exception&) {
    line = TConcordLine{kOutOfMemoryLine, {}};
  }
  // Each tab is replaced by one space, so the text keeps its length and the segment positions stay
  // valid.
  if (line.Text.find('\t') != std::string::npos) std::replace(line.Text.begin(), line.Text.end(), '\t', ' ');
  return line;
}

void TConcordanceWriter::WriteHtmlHead(std::ostream& out, const ConcordConfig& config,
                                       std::uint32_t codePage, std::uint8_t contextType,
                                       const std::string& title, const std::string& charset) {
  const std::string declared =
      charset.empty() ? HtmlCharsetName(CodePageOfCharset(config.NormalFont.Charset, codePage)) : charset;
  out << "<html>\r\n\r\n<head>\r\n<meta http-equiv=Content-Type content=\"text/html; charset="
      << declared << "\">\r\n\r\n<title>\r\nSearch Result for '" << HtmlText(title)
      << "'\r\n</title>\r\n\r\n<style>\r\n.normal {\r\n"
      << CssBlock(config.NormalFont) << "\r\n}\r\n.hilite {\r\n"
      << CssBlock(config.HiliteFont) << "\r\n}\r\n.colloc {\r\n"
      << CssBlock(config.CollocateFont)
      << "\r\n}\r\n</style>\r\n</head>\r\n\r\n<body>\r\n<table bordercolor=\"#000000\" "
         "cellspacing=\"0\" cellpadding=\"1\"\r\nclass=normal padding: 5px;\" width=\"100%\">"
      << kLineBreak;
  // The number column is always present. The text spans one or two columns, depending on the
  // context.
  out << "  <th width=\"7%\" align=\"center\">\r\n    No\r\n  </th>" << kLineBreak;
  if (OneTextColumn(contextType))
    out << "  <th align=\"left\">\r\n    Text\r\n  </th>" << kLineBreak;
  else
    out << "  <th align=\"center\" colspan=\"2\">\r\n    Text\r\n  </th>" << kLineBreak;
}

void TConcordanceWriter::WriteHtmlTail(std::ostream& out) { out << kHtmlTail; }

std::string TConcordanceWriter::InformationText(const TConcordItem& item) const {
  std::string text;
  AppendInformation(text, item);
  return text;
}

void TConcordanceWriter::AppendInformation(std::string& text, const TConcordItem& item) const {
  // Remembering the starting length makes the comma rule work when appending to a string that
  // already holds an earlier record.
  const std::size_t start = text.size();
  const auto add = [&text, start](const std::string& part) {
    if (text.size() > start) text += ", ";
    text += part;
  };
  if (options_.ShowFileNames && item.TextIndex >= 0 && item.TextIndex < state_.corpus.Count())
    text += state_.corpus.Texts[static_cast<std::size_t>(item.TextIndex)].CorpusFiles;
  const bool relative = options_.PageNumbers && options_.RelativeLines;
  if (options_.LineNumbers && !relative)
    add(NumberOrNA("Line ", tags_.LineNumberAt(item.TextIndex, item.HitStart)));
  if (options_.PageNumbers) {
    add(NumberOrNA("Page ", tags_.PageNumberAt(item.TextIndex, item.HitStart)));
    if (relative)
      text += ", Line " + NumberOrNA("", tags_.RelativeLineAt(item.TextIndex, item.HitStart));
  }
}

void TConcordanceWriter::WriteRecord(std::ostream& out, int index, const TConcordItem& item,
                                     TConcordLine line, int indent) const {
  std::string text;
  AppendRecord(text, index, item, std::move(line), indent);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TConcordanceWriter::AppendRecord(std::string& out, int index, const TConcordItem& item, TConcordLine line,
                                      int indent) const {
  const bool html = options_.Html;
  // Index 0, 2, 4 (hits 1, 3, 5) gets the shading; the others get an empty attribute.
  const auto openRow = [&] { out.append("  <tr ").append(index % 2 == 0 ? kShadedRow : "").append(">").append(kLineBreak); };
  const auto openCell = [&] {
    // The span covers the number column plus the one or two text columns the head declared.
    out.append("   <td colspan=")
        .append(OneTextColumn(options_.ContextType) ? "\"2\"" : "\"3\"")
        .append(" align=\"left\">")
        .append(kLineBreak);
  };
  if (html) openRow();

  bool cellOpened = false;
  if (html) {
    // In HTML the information is built separately so it can be escaped before it is written.
    const std::string information = InformationText(item);
    if (!information.empty()) {
      out += kLineBreak;
      openCell();
      cellOpened = true;
      out.append(HtmlText(information)).append(":").append(kLineBreak);
    }
  } else {
    // Written in place: an empty line, the information, a colon; nothing
    // when there is no information.
    const std::size_t before = out.size();
    // The line break is written first and removed again if AppendInformation adds nothing.
    out += kLineBreak;
    const std::size_t start = out.size();
    AppendInformation(out, item);
    if (out.size() == start)
      out.resize(before);
    else
      out.append(":").append(kLineBreak);
  }

  const int tagCount = tags_.TrackedTagCount();
  if (options_.TrackedTags && tagCount > 0) {
    if (html && !cellOpened) {
      openCell();
      cellOpened = true;
    }
    for (int t = 0; t < tagCount; ++t) {
      const std::string name = tags_.TrackedTagName(t);
      // A tag without a value at the hit is written as "N/A".
      const std::string value =
          tags_.TagValueAt(item.TextIndex, item.HitStart, t).value_or("N/A");
      if (html)
        out.append(RightAligned(" <br><b> " + HtmlText(name) + " </b> " + ": ", tagLabelWidth_))
            .append(HtmlText(value))
            .append(kLineBreak);
      else
        out.append(RightAligned(name + ": ", tagLabelWidth_)).append(value).append(kLineBreak);
    }
  }
  // The information and tag cell is closed with its row, and a new row with the same index (so the
  // same shading) holds the number and line.
  if (cellOpened) {
    out.append("   </td>").append(kLineBreak).append("  </tr>").append(kLineBreak);
    openRow();
  }

  AppendNumber(out, index, item);

  // Concealed characters become "_" before anything is escaped, so that
  // one concealed character stays one "_".
  Conceal(line);
  if (html)
    AppendHtmlLine(out, std::move(line));
  else
    AppendTextLine(out, std::move(line), indent);
}

std::string TConcordanceWriter::NumberText(int index, const TConcordItem& item) const {
  // Index 0 gives "   1. ". With sort labels, letter 'A' adds "A ", and no letter adds two spaces
  // so the lines stay aligned.
  std::string number = RightAligned(std::to_string(index + 1), 4) + ". ";
  if (options_.SortLabels)
    number += item.Letter != kNoLetter ? std::string(1, static_cast<char>(item.Letter)) + " "
                                       : std::string("  ");
  return number;
}

void TConcordanceWriter::AppendNumber(std::string& out, int index, const TConcordItem& item) const {
  const std::string number = NumberText(index, item);
  if (options_.Html)
    out.append("   <td align=\"center\"> ").append(kLineBreak).append(number).append(kLineBreak).append("   </td>");
  else
    out += number;
}

void TConcordanceWriter::Conceal(TConcordLine& line) const {
  for (const TSVFormatInfo& segment : line.Format) {
    // Only the segments the options ask for are concealed: hits with ConcealHits, all others with
    // ConcealCollocates.
    if (segment.Hit ? !options_.ConcealHits : !options_.ConcealCollocates) continue;
    // Start is 1-based and clamped, so a segment beyond the text conceals nothing. Start 3 with
    // Length 2 in "abcdef" gives "ab__ef".
    const auto from = std::min(line.Text.size(), static_cast<std::size_t>(segment.Start - 1));
    const auto to = std::min(line.Text.size(), from + static_cast<std::size_t>(segment.Length));
    for (std::size_t k = from; k < to; ++k) line.Text[k] = '_';
  }
}

void TConcordanceWriter::PrintRecord(TPrintLayout& print, int index, const TConcordItem& item,
                                     TConcordLine line) const {
  const TFont& font = state_.ConcordConfig.NormalFont;
  const std::string information = InformationText(item);
  if (!information.empty()) {
    print.WrappedText(font, "");
    // An empty line comes before the information, as in the text export.
    print.WrappedText(font, information + ":");
  }
  const int tagCount = tags_.TrackedTagCount();
  if (options_.TrackedTags)
    for (int t = 0; t < tagCount; ++t)
      print.WrappedText(font, tags_.TrackedTagName(t) + ": " +
                                  tags_.TagValueAt(item.TextIndex, item.HitStart, t).value_or("N/A"));

  Conceal(line);
  const std::string number = NumberText(index, item);
  const auto [from, to] = HitSpan(line);
  // Without a hit, from and to are both the line's end, so the hit is empty and the left part is
  // the whole line.
  const bool marked = from < line.Text.size();
  const std::string hit = marked ? "[[" + line.Text.substr(from, to - from) + "]]" : "";
  if (OneTextColumn(options_.ContextType))
    print.WrappedText(font, number + line.Text.substr(0, from) + hit + line.Text.substr(to));
  else
    print.KwicLine(font, number, line.Text.substr(0, from), line.Text.substr(to), hit);
}

void TConcordanceWriter::AppendHtmlLine(std::string& out, TConcordLine line) const {
  EscapeHtmlLine(line);
  std::string& text = line.Text;
  // The line is split where the hit's mark begins; marks inserted before
  // that place move it.
  std::size_t hitAt = std::string::npos;
  // Every mark except the hit's opening goes through this insert, which moves hitAt when the
  // insertion lands at or before it.
  const auto insert = [&text, &hitAt](std::size_t at, const std::string& mark) {
    text.insert(at, mark);
    if (hitAt != std::string::npos && at <= hitAt) hitAt += mark.size();
  };
  // Going from the last segment to the first, each insertion lands after the places the remaining
  // segments name, so their Start values stay valid, as long as the segments are in text order.
  for (auto segment = line.Format.rbegin(); segment != line.Format.rend(); ++segment) {
    const auto from = std::min(text.size(), static_cast<std::size_t>(segment->Start - 1));
    const auto to = std::min(text.size(), from + static_cast<std::size_t>(segment->Length));
    // The closing mark goes in first, at the end, so from still points at the segment's start.
    insert(to, "</b>");
    if (segment->Hit) {
      // The hit's opening mark is where the line is split, so it is inserted without moving hitAt.
      // A collocate ending right at the hit later inserts its "</b>" at hitAt, and that mark lands
      // in the left part.
      text.insert(from, "<b class=hilite>");
      hitAt = from;
    } else {
      insert(from, "<b class=colloc style=\"color: " + HtmlColor(segment->Font.Color) + ";\">");
    }
  }
  const std::string_view whole(text);
  const std::string_view left = hitAt == std::string::npos ? whole : whole.substr(0, hitAt);
  const std::string_view right = hitAt == std::string::npos ? std::string_view() : whole.substr(hitAt);
  // With no hit, right is empty: a one-column line is written whole, and a two-column line goes
  // into one centred cell spanning both columns.
  if (OneTextColumn(options_.ContextType))
    out.append("<td align= \"left\">").append(left).append(right).append("</td>");
  else if (!right.empty())
    out.append("<td align= \"right\">").append(left).append("</td>").append("<td align= \"left\">").append(right).append("</td>");
  else
    out.append("<td align= \"center\" colspan=\"2\">").append(left).append("</td>");
  out.append(kLineBreak).append("  </tr>").append(kLineBreak);
}

void TConcordanceWriter::AppendTextLine(std::string& out, TConcordLine line, int indent) const {
  // A negative indent writes no spaces.
  out.append(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  for (const TSVFormatInfo& segment : line.Format) {
    // Only the first hit segment that has a length is marked; a line without one is written as it
    // stands.
    if (!segment.Hit || segment.Length <= 0) continue;
    const std::string_view text(line.Text);
    const auto from = std::min(text.size(), static_cast<std::size_t>(segment.Start - 1));
    const auto to = std::min(text.size(), from + static_cast<std::size_t>(segment.Length));
    out.append(text.substr(0, from)).append("[[").append(text.substr(from, to - from)).append("]]").append(text.substr(to));
    out += kLineBreak;
    return;
  }
  out.append(line.Text).append(kLineBreak);
}

bool PrintConcordance(SearchState& state, const TFont& font, TConcordItems& list, const TTagQuery& tags,
                      const TConcordanceOutputOptions& options, TPrintPainter& painter,
                      const std::string& title, const std::string& footer) {
  TPrintLayout print(painter, state.host, font);
  // The job end is set up only after Begin succeeds, so a failed or cancelled setup ends nothing.
  if (!print.Begin(title, footer)) return false;
  // Ends the job and restores the cursor on every way out.
  struct JobEnd {
    TPrintLayout& print;
    Host& host;
    // The destructor runs on the normal return and when the writer throws. If End itself fails,
    // the job is aborted instead.
    ~JobEnd() {
      host.SetBusyCursor(false);
      try {
        print.End();
      } catch (...) {
        print.Abort();
      }
    }
  } end{print, state.host};
  // The busy cursor is set after the guard exists, so every way out resets it.
  state.host.SetBusyCursor(true);
  TConcordanceOutputOptions printing = options;
  printing.Html = false;
  // The writer's result is not passed on: once the job has begun, the function returns true, also
  // after a Cancel.
  TConcordanceWriter(state, list, tags, printing).Print(print);
  return true;
}

}  // namespace korvane

