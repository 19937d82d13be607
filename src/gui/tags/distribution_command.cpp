/*
 * Opens the hits distribution window of a concordance window, or brings forward the one already
 * owned by it, matched through Owner(). A new window gets the concordance's items, pattern and
 * search request. It is handed to the MDI area at three quarters of the area's size and closes
 * when the concordance is destroyed.
 */
#include "gui/tags/distribution_command.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <exception>
#include <memory>

#include "app/program_state.h"
#include "gui/app/frame_form.h"
#include "gui/app/mdi_child.h"
#include "gui/app/gui_messages.h"
#include "gui/app/qt_convert.h"
#include "gui/results/concordance_form.h"
#include "gui/tags/distribution_form.h"
#include "search/search.h"
#include "tags/hits_distribution.h"

namespace korvane::gui {

void OpenDistribution(TConcordanceForm& concordance, ProgramState& state, TFrameForm& frame) {
  for (QMdiSubWindow* window : frame.MdiArea()->subWindowList()) {
    auto* existing = qobject_cast<TDistributionForm*>(window->widget());
    if (existing != nullptr && existing->Owner() == &concordance) {
      window->showNormal();
      frame.MdiArea()->setActiveSubWindow(window);
      return;
    }
  }
  if (!PrepareLineTables(state)) return;
  TSearchRec request;
  // A concordance without a search passes a default-constructed request.
  if (concordance.Search() != nullptr) request = concordance.Search()->Request();
  std::unique_ptr<TDistributionForm> form;
  try {
    form = std::make_unique<TDistributionForm>(state, frame, concordance.Items(), concordance.Pattern(), request);
  } catch (const std::exception&) {
    state.host.ShowError(S(OutOfMemoryMessage()));
    return;
  }
  form->SetOwner(&concordance);
  QMdiArea& area = *frame.MdiArea();
  // release hands the form over to the MDI area; an area of 800 by 600 gives a 600 by 450 window.
  QMdiSubWindow* window = AddChildWindow(area, form.release(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
  // The bars read the concordance's hit list: the window goes with it.
  QObject::connect(&concordance, &QObject::destroyed, window, &QWidget::close);
  frame.MdiArea()->setActiveSubWindow(window);
}

}  // namespace korvane::gui
