// The "Output Information" dialog's forms and defaults, and the
// concordance's Save and Print commands through their dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "gui/output/concordance_output.h"
#include "gui/output/output_config_dlg.h"
#include "gui_test_support.h"
#include "output/concordance_writer.h"
#include "results/concord_items.h"
#include "results/tag_query.h"

namespace korvane::gui {
namespace {

// Finds a check box by its object name, so the tests depend neither on layout nor on caption.
QCheckBox* Check(const QDialog& dialog, const char* name) {
  return dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
}

// The visible check boxes' captions, and which of them are enabled.
std::vector<std::string> Visible(const QDialog& dialog, bool enabledOnly) {
  std::vector<std::string> captions;
  // The names are walked in a fixed order, so the captions come back in that order and every
  // expected vector must follow it.
  for (const char* name : {"ShowFileNames", "ConcealHits", "ConcealCollocates", "LineNumbers",
                           "PageNumbers", "RelativeLines", "SortLabels", "TrackedTags", "SaveAsHtml"}) {
    const QCheckBox* box = Check(dialog, name);
    // isVisibleTo(&dialog) tells whether the box would show along with the dialog. A box hidden by
    // the form is skipped, and so is a disabled one when enabledOnly is set.
    if (!box->isVisibleTo(&dialog) || (enabledOnly && !box->isEnabled())) continue;
    captions.push_back(box->text().toStdString());
  }
  return captions;
}

TEST(OutputConfigDlgTest, FormsShowTheirControls) {
  // These are the captions as the Full form shows them; & marks each Alt letter.
  const std::vector<std::string> all = {"Show &file names on each line", "&Conceal hits",
                                        "Conceal Collocates", "Line Numbers", "Page Numbers",
                                        "Relative Lines", "Defined Sort Labels", "Tracked Tags",
                                        "Save as HTML"};
  // Per form: the captions expected visible, those also enabled, and whether the line limit edit
  // is enabled. Full leaves only Relative Lines disabled. Batch also disables Conceal Collocates
  // and Defined Sort Labels, and its line limit.
  const struct {
    TOutputForm form;
    std::vector<std::string> visible, enabled;
    bool limitEnabled;
  } cases[] = {
      {TOutputForm::Full, all,
       {"Show &file names on each line", "&Conceal hits", "Conceal Collocates", "Line Numbers",
        "Page Numbers", "Defined Sort Labels", "Tracked Tags", "Save as HTML"},
       true},
      {TOutputForm::Batch, all,
       {"Show &file names on each line", "&Conceal hits", "Line Numbers", "Page Numbers",
        "Tracked Tags", "Save as HTML"},
       false},
      {TOutputForm::LinesOnly, {}, {}, true},
      {TOutputForm::WordList, {"Include &frequencies with words"}, {"Include &frequencies with words"}, true},
  };
  // Full is the first case, so its height is recorded before LinesOnly compares against it.
  // Putting LinesOnly first would compare against 0.
  int fullHeight = 0;
  for (const auto& c : cases) {
    TOutputConfigDlg dialog(c.form, TOutputWord::Print);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Output Information"));
    EXPECT_EQ(Visible(dialog, false), c.visible);
    EXPECT_EQ(Visible(dialog, true), c.enabled);
    EXPECT_EQ(dialog.LinesEdit()->isEnabled(), c.limitEnabled);
    // The prompt label is expected in every form, however many boxes are hidden.
    bool prompt = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
      prompt |= label->text() == QStringLiteral("Enter maximum number of &lines to print:");
    EXPECT_TRUE(prompt);
    if (c.form == TOutputForm::Full) fullHeight = dialog.height();
    if (c.form == TOutputForm::LinesOnly) {
      EXPECT_LT(dialog.height(), fullHeight) << "shrinks to fit";
    }
  }
}

TEST(OutputConfigDlgTest, OpensWithTheGivenStatesAndEverythingElseOff) {
  TOutputConfigDlg dialog(TOutputForm::Full, TOutputWord::Save);
  dialog.show();
  // What the user left ticked last time is forgotten.
  for (const char* name : {"LineNumbers", "PageNumbers", "TrackedTags", "SortLabels", "SaveAsHtml"})
    Check(dialog, name)->setChecked(true);
  // After Load(0, true, true, false) the line limit reads "0", file names and hidden hits are
  // ticked and collocates are not. The checks below show that every box ticked before the call is
  // cleared.
  dialog.Load(0, true, true, false);
  const TOutputDialogValues values = dialog.Values();
  EXPECT_EQ(values.LinesText, "0");
  EXPECT_TRUE(values.ShowFileNames);
  EXPECT_TRUE(values.ConcealHits);
  EXPECT_FALSE(values.ConcealCollocates);
  EXPECT_FALSE(values.LineNumbers || values.PageNumbers || values.RelativeLines ||
               values.TrackedTags || values.SortLabels || values.Html);
  // "Relative Lines" follows "Page Numbers".
  QCheckBox* relative = Check(dialog, "RelativeLines");
  // Relative Lines is enabled only while Page Numbers is ticked, checked in both directions.
  EXPECT_FALSE(relative->isEnabled());
  Check(dialog, "PageNumbers")->setChecked(true);
  EXPECT_TRUE(relative->isEnabled());
  Check(dialog, "PageNumbers")->setChecked(false);
  EXPECT_FALSE(relative->isEnabled());
}

TEST(OutputConfigDlgTest, LineEditTakesDigitsAndStepsByFifteen) {
  TOutputConfigDlg dialog(TOutputForm::Full, TOutputWord::Save);
  dialog.show();
  QLineEdit* edit = dialog.LinesEdit();
  edit->setFocus();
  edit->clear();
  // Non-digits are dropped as they are typed: "1x2-3" leaves "123".
  QTest::keyClicks(edit, QStringLiteral("1x2-3"));
  EXPECT_EQ(edit->text(), QStringLiteral("123"));
  // Up adds fifteen: 123 becomes 138.
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(edit->text(), QStringLiteral("138"));
  edit->setText(QStringLiteral("5"));
  // Down from 5 stops at 0 instead of going negative.
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text(), QStringLiteral("0"));
  // The edit caps its text at seven characters, so the nine typed digits do not all fit.
  QTest::keyClicks(edit, QStringLiteral("123456789"));
  EXPECT_EQ(edit->text().size(), 7);
}

// A concordance of three hits over two texts, saved and printed through the
// commands with their dialogs answered.
class ConcordanceOutputTest : public ::testing::Test {
 protected:
  // list is built on fx.state. Members are initialised in declaration order, so fx must stay
  // declared before list.
  test::FrameFixture fx;
  TConcordItems list{fx.state};
  TNoTagInfo tags;

  // Three hits: two in a.txt and one in b.txt, so the output spans two texts.
  void SetUp() override {
    AddHits("a.txt", "the cat sat on the mat with a cat");
    AddHits("b.txt", "one cat only");
  }
  void AddHits(const std::string& name, const std::string& text) {
    fx.LoadText(name, text);
    // The text just loaded is the last one in the corpus, and its index ties each hit to it.
    const int index = fx.state.corpus.Count() - 1;
    // Finds every "cat", searching on from at + 1. In "the cat sat on the mat with a cat" the hits
    // start at 4 and 30 and end at 7 and 33.
    for (std::size_t at = text.find("cat"); at != std::string::npos; at = text.find("cat", at + 1)) {
      auto item = std::make_unique<TConcordItem>();
      item->TextIndex = index;
      item->HitStart = static_cast<std::int32_t>(at);
      item->HitEnd = item->HitStart + 3;
      list.Add(*item);
    }
  }
  // Reads the whole file in binary mode, so line endings stay as written.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(ConcordanceOutputTest, SaveAsTextAndHtmlThroughTheDialogs) {
  // The dialog is expected to open on this folder.
  fx.state.General.ConcordancePath = fx.dir.path().string();
  for (const bool html : {false, true}) {
    // A name without extension gets the one of the chosen kind.
    const std::string typed = fx.dir.path().string() + (html ? "/page" : "/lines");
    // The expected file is the typed name plus the upper-case extension of the chosen kind.
    const std::string path = typed + (html ? ".HTML" : ".TXT");
    QString title, directory;
    // The answers are nested because the file dialog opens only after the output dialog's OK. Its
    // answer is queued before OK is clicked.
    test::AnswerNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<TOutputConfigDlg*>(modal);
      ASSERT_NE(dialog, nullptr);
      // File names start ticked because the hits come from two texts.
      EXPECT_TRUE(Check(*dialog, "ShowFileNames")->isChecked()) << "two texts";
      Check(*dialog, "SaveAsHtml")->setChecked(html);
      test::AnswerNextModal([&](QWidget* next) {
        auto* files = qobject_cast<QFileDialog*>(next);
        ASSERT_NE(files, nullptr);
        title = files->windowTitle();
        directory = files->directory().absolutePath();
        files->selectFile(QString::fromStdString(typed));
        static_cast<QDialog*>(files)->accept();
      });
      test::ClickButton(dialog, QStringLiteral("OK"));
    });
    // SaveConcordance runs both dialogs modally, and it must report success before the file is
    // read.
    ASSERT_TRUE(SaveConcordance(&fx.frame, fx.state, list, tags, "cat"));
    EXPECT_EQ(title, QStringLiteral("Select filename to save to"));
    EXPECT_EQ(directory.toStdString(), fx.dir.path().string());
    const std::string saved = Read(path);
    if (html) {
      // rfind(…, 0) returning 0 means the page starts with "<html>".
      EXPECT_EQ(saved.rfind("<html>", 0), 0u);
      EXPECT_NE(saved.find("Search Result for 'cat'"), std::string::npos);
      EXPECT_NE(saved.find("<b class=hilite>cat</b>"), std::string::npos);
    } else {
      // The plain text numbers each line. "   3. " shows all three hits were written, and [[cat]]
      // marks a hit.
      EXPECT_NE(saved.find("   1. "), std::string::npos);
      EXPECT_NE(saved.find("[[cat]]"), std::string::npos);
      EXPECT_NE(saved.find("a.txt:"), std::string::npos);
      EXPECT_NE(saved.find("   3. "), std::string::npos);
    }
  }
}

TEST_F(ConcordanceOutputTest, PrintWritesAPdfThroughThePrintDialog) {
  // Enough hits for a second page.
  std::string longer;
  // Each sentence holds one "cat", adding 40 hits to the earlier 3.
  for (int i = 0; i < 40; ++i)
    longer += "In the morning the cat number " + std::to_string(i) + " sat by the door and waited. ";
  AddHits("c.txt", longer);
  const QString pdf = QString::fromStdString(fx.dir.path().string() + "/concordance.pdf");
  // The printer writes a PDF file into the temp folder, so no real printer is involved.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  // The output dialog is answered first. The printer setup that follows its OK is queued from
  // inside and accepted.
  test::AnswerNextModal([&](QWidget* modal) {
    test::AnswerNextModal([](QWidget* setup) { static_cast<QDialog*>(setup)->accept(); });
    test::ClickButton(modal, QStringLiteral("OK"));
  });
  EXPECT_TRUE(PrintConcordanceCommand(&fx.frame, fx.state, list, tags, "Concordance: cat",
                                      printer, fx.frame.Codec()));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file must start with the PDF header.
  EXPECT_TRUE(file.read(5) == "%PDF-");
  // The busy state must be cleared once printing returns.
  EXPECT_FALSE(fx.state.Busy.IsBusy());
  // KORVANE_KEEP_PDF names a file that keeps the printed pages for viewing.
  if (const char* keep = std::getenv("KORVANE_KEEP_PDF")) {
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(QString::fromLocal8Bit(keep));
    QFile::copy(pdf, QString::fromLocal8Bit(keep));
  }
}

}  // namespace
}  // namespace korvane::gui
