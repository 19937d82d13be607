// TConcordanceForm: the child window of one concordance. The line view
// (ConcordWindow) draws the hit list, building each line only when it is
// drawn; the larger-context pane above it (ContextWindow) shows the text
// around the current hit; the bottom bar shows the number of matches, the
// sort order and the pattern. The window owns the hit list and the search
// that filled it, and its "&Display" menu and the line view's pop-up menu
// change the display, delete, copy and mark lines.
//
// A search runs into the window while it is shown: AddHit takes each hit,
// and SearchFinished ends the display. Other windows (sorting, saving,
// printing, collocates, distribution) reach the list, the search and the
// view through the accessors below.
//
// Everything here runs on the user-interface thread.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/app/child_form.h"
#include "gui/results/strings_view_types.h"
#include "results/concord_items.h"
#include "corpus/concord_config.h"

class QAction;
class QLineEdit;
class QMenu;
class QSplitter;
class QTextEdit;

namespace korvane {
class ProgramState;
class TSearch;
}  // namespace korvane

namespace korvane::gui {

class TConcordLines;
class TextCodec;
class TStringsView;

// "  N matches" ("  1 match").
QString MatchCountText(int count);
// "Strings matching: " and the pattern (code-page bytes, decoded by codec).
QString TemplateText(const TextCodec& codec, const std::string& pattern);
// "Concordance - [pattern]", or "Concordance" without one.
QString ConcordanceCaption(const TextCodec& codec, const std::string& pattern);
// The sort-order box at creation, and after a search was appended to a
// window that was sorted.
QString OriginalOrderText();
QString UnorderedText();
// "Unable to add text to clipboard!"
QString ClipboardErrorMessage();

class TConcordanceForm : public TChildForm {
  Q_OBJECT

 public:
  TConcordanceForm(ProgramState& state, TFrameServices& frame, QWidget* parent = nullptr);
  ~TConcordanceForm() override;

  // --- What the window shows --------------------------------------------------
  TConcordItems& Items() { return *items_; }
  TSearch* Search() const { return search_.get(); }
  // Takes the search that fills the window (the previous one goes).
  void SetSearch(std::unique_ptr<TSearch> search);
  // Frees the search, when it ended with an error.
  void DropSearch();
  const std::string& Pattern() const { return pattern_; }
  void SetPattern(const std::string& pattern);
  // Receives a search appended to the window: the old search goes, the
  // pattern becomes "old/new", the collocates turn yellow while it runs.
  void BeginAppend(std::unique_ptr<TSearch> search, const std::string& name);
  bool Appended() const { return appended_; }
  TAdvancedSortColOptions LastSort;
  const TConcordDisplay& Display() const { return display_; }

  // --- The search into the window ----------------------------------------------
  // The add-hit routine: numbers the hit in the order found, adds it,
  // refreshes the view and the counts; at the 100th hit shading of
  // collocates starts when the configuration asks for it.
  void AddHit(TConcordItem& item);
  // After every search into the window: collocates take their colour and
  // are ranked from the final counts; after an append a sort other than the
  // order of finding alone is reset.
  void SearchFinished();
  void RefreshCounts();
  // While a search runs into the window it refuses to close.
  void SetSearching(bool searching) { searching_ = searching; }
  bool Searching() const { return searching_; }

  // --- Commands ----------------------------------------------------------------
  enum class FontKind { Normal, Hilite, Collocate };
  void ChangeFont(FontKind kind);
  // Applies the configuration's fonts to the view and the pane.
  void ApplyFonts();
  void ToggleHighlightCollocates();
  void ToggleConcealHits();
  void ToggleConcealCollocates();
  void ContextOptions();
  // Applies a new display block (context type and sizes).
  void SetDisplay(const TConcordDisplay& display);
  void ToggleWordWrap();
  void ToggleSuppress(QAction* item);
  void DeleteSelected();
  void CopyToClipboard();
  // Letter a..z to the selected lines; Remove: none; RemoveAll: every line.
  void AssignLetter(char letter);
  void RemoveLetter();
  void RemoveAllLetters();
  // The "Info" dialog of line index.
  void DisplayInfo(int index);
  // The pop-up menu's line (set by a right click), or -1.
  int ClickedLine() const { return clickedLine_; }
  void SetClickedLine(int index) { clickedLine_ = index; }
  // Rebuilds the larger-context pane for the current line.
  void RebuildPane();
  // The status text of the current line: two spaces, the text's name, a
  // space and its location; empty without a current line.
  QString CurrentLineStatus() const;
  // The hit's place in the pane: positions in its document, where a CR LF
  // pair is one character.
  int PaneHitStart() const { return paneHitStart_; }
  int PaneHitLength() const { return paneHitLength_; }

  // --- TChildForm -------------------------------------------------------------
  std::vector<QMenu*> ChildMenus() override { return menus_; }
  QMenu* ChildMenu() override { return DisplayMenu; }
  void UpdateCommands(const BusyFlags& busy) override;
  void TagSettingsChanged() override;
  void BigContextSizeChanged() override;
  void TextRemoved(int index) override;
  void ReleaseTexts() override;
  // A menu that joins the menu bar with "&Display" while the window is
  // active (the sort menu, say), placed before it.
  void AddChildMenu(QMenu* menu) { menus_.insert(menus_.begin(), menu); }

  // --- Controls ----------------------------------------------------------------
  TStringsView* ConcordWindow = nullptr;
  QTextEdit* ContextWindow = nullptr;
  QSplitter* Splitter = nullptr;
  QLineEdit* MatchCountEdit = nullptr;
  QLineEdit* SortOrderEdit = nullptr;
  QLineEdit* TemplateEdit = nullptr;

  QMenu* DisplayMenu = nullptr;
  QAction* CMD_ChangeFont = nullptr;
  QAction* CMD_ChangeHighlightFont = nullptr;
  QAction* CMD_ChangeCollocateFont = nullptr;
  QAction* CMD_HiliteCollocates = nullptr;
  QAction* CMD_ConcealHits = nullptr;
  QAction* CMD_ConcealCollocates = nullptr;
  QAction* CMD_ContextOptions = nullptr;
  QAction* CMD_WordWrap = nullptr;
  QAction* CMD_SuppressTags = nullptr;
  QAction* CMD_SuppressPartOfSpeech = nullptr;
  QAction* CMD_SuppressWords = nullptr;
  QAction* CMD_Distribution = nullptr;
  QAction* CMD_DeleteItem = nullptr;
  QAction* CMD_CopytoClipboard = nullptr;

  QMenu* PopupMenu = nullptr;
  QMenu* AssignLetterMenu = nullptr;
  std::vector<QAction*> LetterItems;  // "a".."z"
  QAction* RemoveLetterItem = nullptr;
  QAction* RemoveAllLettersItem = nullptr;
  QAction* DisplayInfoItem = nullptr;

 signals:
  // "Distri&bution..." was chosen.
  void DistributionRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenus();
  void FormatItem(int index, QString& text, TSVFormatArray& format, TSVLabelInfo& label);
  void ItemChanged();
  void ShowPopup(const QPoint& point);
  void PreparePopup();
  void ResetCollocates();
  void UpdateLabels();
  void ApplyAlignment();
  void SetPaneHeight(int height);
  int QuarterHeight() const;
  void ClearPane();
  void CopyPaneSelection();
  void SetClipboard(const QString& text);
  bool IsActiveChild() const;

  ProgramState& state_;
  TFrameServices& frame_;
  int clickedLine_ = -1;
  std::unique_ptr<TSearch> search_;
  std::unique_ptr<TConcordItems> items_;
  std::unique_ptr<TConcordLines> lines_;
  TConcordDisplay display_;
  bool highlightCollocates_ = true;
  // The byte offset in text of a position in the pane's document.
  static int TextOffsetOfPosition(const std::string& text, int position);
  int paneHitStart_ = 0;
  int paneHitLength_ = 0;
  bool paneHasHit_ = false;
  std::string paneText_;
  bool appended_ = false;
  std::string pattern_;
  std::int32_t serial_ = 0;
  std::vector<QMenu*> menus_;
  bool shown_ = false;
  bool wasActive_ = false;
  // The area's activation signal reaches this window until its destructor
  // cuts it: the area may activate another window while this one is being
  // torn down, when it is no longer a concordance window.
  QMetaObject::Connection activation_;
  bool searching_ = false;
};

}  // namespace korvane::gui
