// The context options dialog.
#include "gui/search/context_options_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/program_state.h"
#include "gui/app/text_codec.h"
#include "gui/search/sent_cfg_dlg.h"

namespace korvane::gui {

TContextOptionsForm::TContextOptionsForm(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setWindowTitle(QStringLiteral("Context Options"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  TypeBox = new QComboBox(this);
  TypeBox->addItems({QStringLiteral("Characters"), QStringLiteral("Words"), QStringLiteral("Lines"),
                     QStringLiteral("Sentence")});
  auto* typeLabel = new QLabel(QStringLiteral("&Type:"), this);
  typeLabel->setBuddy(TypeBox);
  form->addRow(typeLabel, TypeBox);
  SizeEdit = new QSpinBox(this);
  SizeLabel = new QLabel(QStringLiteral("&Size:"), this);
  SizeLabel->setBuddy(SizeEdit);
  form->addRow(SizeLabel, SizeEdit);
  OptionsButton = new QPushButton(QStringLiteral("&Options.."), this);
  form->addRow(QString(), OptionsButton);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(TypeBox, &QComboBox::currentIndexChanged, this, &TContextOptionsForm::TypeChanged);
  // A codec for the current language is built on each click, since this dialog holds none of its
  // own.
  connect(OptionsButton, &QPushButton::clicked, this,
          [this] { ExecuteSentCfgDlg(state_, TextCodec(state_.Language), this); });
}

// Indices outside 0..3, such as -1 from an empty box, are ignored. The size comes from the copy
// Execute made, so each type shows its stored size, and edits made before switching type are not
// kept.
void TContextOptionsForm::TypeChanged(int type) {
  if (type < 0 || type > 3) return;
  const bool sentence = type == 3;
  SizeLabel->setVisible(!sentence);
  SizeEdit->setVisible(!sentence);
  OptionsButton->setVisible(sentence);
  SizeEdit->setRange(kContextSizeRanges[type].Min, kContextSizeRanges[type].Max);
  SizeEdit->setValue(settings_.ContextSizes[type]);
}

// settings_ is a copy, so Cancel leaves the caller's settings as they were.
bool TContextOptionsForm::Execute(ContextSettings& settings) {
  settings_ = settings;
  const int type = settings.ContextType <= 3 ? settings.ContextType : 0;
  TypeBox->setCurrentIndex(type);
  // Called directly because setting row 0 on a box already at row 0 emits no change signal.
  TypeChanged(type);
  if (exec() != QDialog::Accepted) return false;
  const int chosen = TypeBox->currentIndex();
  // Sentence is always stored with size 1, the only value its range allows.
  settings.Set(chosen, chosen == 3 ? 1 : SizeEdit->value());
  return true;
}

}  // namespace korvane::gui
