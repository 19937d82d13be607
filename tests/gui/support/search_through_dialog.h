// Runs a search as the user does: the search dialog answered with a pattern
// and OK.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "gui/app/frame_commands.h"
#include "gui/results/concordance_form.h"
#include "gui/search/search_command.h"
#include "gui/search/search_template_dlg.h"
#include "gui_test_support.h"

namespace korvane::gui::test {

// Searches for pattern through the dialog (with "&Append search" when
// append), and returns the window the search ran into.
inline TConcordanceForm* SearchThroughDialog(FrameFixture& f, const QString& pattern, bool append = false) {
  AnswerNextModal([=](QWidget* w) {
    auto* dialog = qobject_cast<TSearchTemplateDlg*>(w);
    ASSERT_NE(dialog, nullptr);
    dialog->PatternBox->setEditText(pattern);
    dialog->AppendBox->setChecked(append);
    dialog->OkButton->click();
  });
  f.frame.Commands().Search(false);
  // The window's shortcuts need the main window active again.
  f.frame.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&f.frame));
  return f.frame.Commands().SearchCommand().LastWindow();
}

}  // namespace korvane::gui::test
