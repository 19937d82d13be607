// The concordance window's Save and Print commands.
#include "gui/output/concordance_output.h"

#include <QFileDialog>
#include <QFileInfo>

#include "base/busy_flags.h"
#include "base/errors.h"
#include "app/program_state.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/app/save_file_dialog.h"
#include "gui/output/output_config_dlg.h"
#include "gui/output/qt_print_painter.h"
#include "output/concordance_writer.h"

namespace korvane::gui {

bool SaveConcordance(QWidget* parent, ProgramState& state, TConcordItems& list,
                     const TTagQuery& tags, const std::string& pattern) {
  // The options start again from the list's and corpus's defaults on every save.
  TConcordanceOutputOptions options = DefaultOutputOptions(list, state.corpus);
  // Cancel writes nothing.
  if (!TOutputConfigDlg::RunFull(parent, TOutputWord::Save, false, options)) return false;

  TSaveFileDialog dialog(parent, QStringLiteral("Select filename to save to"), Q(state.General.ConcordancePath));
  // A name without extension gets the one of the chosen kind.
  dialog.setDefaultSuffix(options.Html ? QStringLiteral("HTML") : QStringLiteral("TXT"));
  dialog.setNameFilters(options.Html ? QStringList{QStringLiteral("HTML files (*.HTML)"),
                                                   QStringLiteral("All files (*)")}
                                     : QStringList{QStringLiteral("Text files (*.TXT)"),
                                                   QStringLiteral("All files (*)")});
  // Cancel, or a dialog that returns no file, ends the save.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString file = dialog.selectedFiles().front();
  // The chosen folder is remembered before writing, so it is kept even when the write fails.
  state.General.ConcordancePath = S(QFileInfo(file).absolutePath());

  // The busy mark lasts until the function returns, through any error message.
  BusyScope busy(state.Busy, BusyKind::Saving);
  try {
    TConcordanceWriter(state, list, tags, options).Save(S(file), pattern);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    // The message is shown and false is returned.
    state.host.ShowError(e.what());
    return false;
  }
  return true;
}

bool PrintConcordanceCommand(QWidget* parent, ProgramState& state, TConcordItems& list,
                             const TTagQuery& tags, const std::string& caption,
                             QPrinter& printer, const TextCodec& codec) {
  // Printing also starts from fresh defaults each time.
  TConcordanceOutputOptions options = DefaultOutputOptions(list, state.corpus);
  if (!TOutputConfigDlg::RunFull(parent, TOutputWord::Print, false, options)) return false;
  BusyScope busy(state.Busy, BusyKind::Printing);
  QtPrintPainter painter(printer, codec, parent);
  try {
    // The caption is turned into a QString and then encoded by the codec before it reaches the
    // printing code.
    return PrintConcordance(state, state.General.SystemFont, list, tags, options, painter,
                            codec.Encode(Q(caption)), CurrentPrintFooter());
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    // After the message, control falls through to return false, as it does after an EAbort.
    state.host.ShowError(e.what());
  }
  return false;
}

}  // namespace korvane::gui
