// The sentence options dialog.
#include "gui/search/sent_cfg_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/text_codec.h"
#include "gui/search/view_sent_excepts_dlg.h"
#include "search/search_state.h"

namespace korvane::gui {

// Each control starts from the live values in state.Sentences, and nothing is written back until
// accept, so Cancel leaves the delimiters and the flag as they were.
TSentCfgDlg::TSentCfgDlg(SearchState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec) {
  setWindowTitle(QStringLiteral("Show Full Sentence Options"));
  auto* layout = new QVBoxLayout(this);
  // The delimiters are held as code-page bytes, so they are decoded through codec for editing and
  // encoded again in accept.
  DelimitersEdit = new QLineEdit(codec.Decode(state.Sentences.SentDelimiters()), this);
  auto* caption = new QLabel(QStringLiteral("Sentence &Delimiters:"), this);
  caption->setBuddy(DelimitersEdit);
  layout->addWidget(caption);
  layout->addWidget(DelimitersEdit);
  auto* row = new QHBoxLayout;
  SmartBox = new QCheckBox(QStringLiteral("&Smart Abbreviations Detect"), this);
  SmartBox->setChecked(state.Sentences.SmartAbbrDetect);
  ExceptionsButton = new QPushButton(QStringLiteral("&Exceptions ..."), this);
  ExceptionsButton->setAutoDefault(false);
  // The exceptions list is used only when smart detection is off, so the button starts enabled
  // only then; the toggled handler below keeps the two in step.
  ExceptionsButton->setEnabled(!SmartBox->isChecked());
  row->addWidget(SmartBox);
  row->addWidget(ExceptionsButton);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TSentCfgDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(SmartBox, &QCheckBox::toggled, this, [this](bool on) { ExceptionsButton->setEnabled(!on); });
  // The exceptions dialog works on state_ directly and settles its changes with its own OK or
  // Cancel; this dialog's Cancel does not undo them.
  connect(ExceptionsButton, &QPushButton::clicked, this, [this] { ExecuteViewSentExceptsDlg(state_, codec_, this); });
}

void TSentCfgDlg::accept() {
  state_.Sentences.SetSentDelimiters(codec_.Encode(DelimitersEdit->text()));
  state_.Sentences.SmartAbbrDetect = SmartBox->isChecked();
  QDialog::accept();
}

bool ExecuteSentCfgDlg(SearchState& state, const TextCodec& codec, QWidget* parent) {
  TSentCfgDlg dialog(state, codec, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace korvane::gui
