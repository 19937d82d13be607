// The application and its error handler.
#include "gui/app/application.h"

#include <QMessageBox>

#include <new>
#include <stdexcept>

#include "base/errors.h"
#include "base/host.h"
#include "gui/app/gui_messages.h"
#include "gui/app/message_dialog.h"
#include "gui/app/program_icon.h"
#include "gui/app/qt_convert.h"

namespace korvane::gui {

KorvaneApplication::KorvaneApplication(int& argc, char** argv)
    : QApplication(argc, argv), reserve_(new char[kReserveSize]) {
  setApplicationName(QString::fromLatin1(kApplicationTitle));
  setWindowIcon(ProgramIcon());
}

bool KorvaneApplication::notify(QObject* receiver, QEvent* event) {
  try {
    // An exception that escapes an event handler is caught here and the event is reported as not
    // handled.
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
  }
  return false;
}

void KorvaneApplication::HandleException() {
  // While the reserve is released, for example during an error raised inside the message box being
  // shown, a further error is ignored.
  if (!reserve_) return;
  reserve_.reset();
  try {
    // Rethrows the exception currently being handled, so the first matching clause below picks the
    // reaction.
    throw;
  } catch (const std::bad_alloc&) {
    QMessageBox::critical(nullptr, ErrorHandlerCaption(), OutOfMemoryMessage());
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    TMessageDialog dialog(Q(e.what()), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK,
                          activeWindow());
    dialog.Execute();
  } catch (const std::logic_error&) {
    // A broken invariant of the program itself (an index out of range, ...).
    QMessageBox::critical(nullptr, ErrorHandlerCaption(), InternalErrorMessage());
  } catch (...) {
  }
  // nothrow: if memory is still short, reserve_ stays empty and the handler stays silent until a
  // later call.
  reserve_.reset(new (std::nothrow) char[kReserveSize]);
}

void HandleCurrentException() {
  // The cast gives null when the running instance is not a KorvaneApplication, and then nothing
  // happens.
  if (auto* application = qobject_cast<KorvaneApplication*>(QCoreApplication::instance()))
    application->HandleException();
}

}  // namespace korvane::gui
