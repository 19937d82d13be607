// The "Open URL" dialog.
#include "gui/net/open_url_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/errors.h"
#include "base/host.h"
#include "gui/app/qt_convert.h"
#include "net/url.h"

namespace korvane::gui {

// entries_ is a working copy of history; the caller's vector is written only in the destructor.
TOpenURLForm::TOpenURLForm(Host& host, std::vector<std::string>& history, QWidget* parent)
    : QDialog(parent), host_(host), history_(history), entries_(history) {
  setWindowTitle(QStringLiteral("Open URL"));
  setMinimumWidth(460);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("&URL:"), this);
  URLList = new QComboBox(this);
  URLList->setEditable(true);
  // Enter does not add typed text to the list; the history changes only through PutURLAtTop and
  // AcceptOpenURL.
  URLList->setInsertPolicy(QComboBox::NoInsert);
  label->setBuddy(URLList);
  const QString hint = QStringLiteral("URL syntax: (http | ftp)://[user[:password]@]server[:port][/path]");
  URLList->setToolTip(hint);
  auto* syntax = new QLabel(hint, this);
  syntax->setEnabled(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &TOpenURLForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(URLList);
  layout->addWidget(syntax);
  layout->addWidget(buttons);
  ShowHistory();
  // The newest entry is preselected; an empty history leaves the edit blank.
  if (URLList->count() > 0) URLList->setCurrentIndex(0);
  URLList->installEventFilter(this);
}

// The copy goes back on every destruction, so URLs moved to the top on focus-out are kept even
// when the dialog is cancelled.
TOpenURLForm::~TOpenURLForm() { history_ = entries_; }

void TOpenURLForm::ShowHistory() {
  // The text is saved first because clear also empties the editable text.
  const QString text = URLList->currentText();
  URLList->clear();
  for (const std::string& url : entries_) URLList->addItem(Q(url));
  URLList->setEditText(text);
}

bool TOpenURLForm::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the list keeps what was typed in the history.
  if (watched == URLList && event->type() == QEvent::FocusOut) {
    PutURLAtTop(entries_, S(URLList->currentText().trimmed()));
    ShowHistory();
  }
  return QDialog::eventFilter(watched, event);
}

void TOpenURLForm::accept() {
  try {
    // On an Exception the dialog stays open with the error shown and focus on the list; only a URL
    // that AcceptOpenURL returns lets QDialog::accept run.
    url_ = AcceptOpenURL(entries_, S(URLList->currentText()));
  } catch (const Exception& e) {
    host_.ShowError(e.what());
    URLList->setFocus();
    return;
  }
  QDialog::accept();
}

std::string ExecuteOpenURL(Host& host, std::vector<std::string>& history, QWidget* parent) {
  TOpenURLForm form(host, history, parent);
  // A cancelled dialog yields an empty string; either way the form's destructor then writes the
  // history back.
  if (form.exec() != QDialog::Accepted) return {};
  return form.URL();
}

}  // namespace korvane::gui
