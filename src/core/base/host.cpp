/*
 * Supplies the fixed titles, captions and results of the message dialogs, and the Host convenience
 * calls built on them. Each convenience call passes a fixed kind and button set to the single
 * virtual ShowMessageDialog; the question calls turn its result into a bool. GetTickCount reads
 * the steady clock.
 */
#include "base/host.h"

#include <chrono>

namespace korvane {

const char* MessageDialogTitle(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::mtWarning: return "Warning";
    case TMsgDlgType::mtError: return "Error";
    case TMsgDlgType::mtInformation: return "Information";
    case TMsgDlgType::mtConfirmation: return "Confirm";
    case TMsgDlgType::mtCustom: return kApplicationTitle;
  }
  // This line runs only for a value outside the enumeration, which falls back to the application
  // title.
  return kApplicationTitle;
}

const char* MessageButtonCaption(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::mbYes: return "&Yes";
    case TMsgDlgBtn::mbNo: return "&No";
    case TMsgDlgBtn::mbOK: return "OK";
    case TMsgDlgBtn::mbCancel: return "Cancel";
    case TMsgDlgBtn::mbAbort: return "&Abort";
    case TMsgDlgBtn::mbRetry: return "&Retry";
    case TMsgDlgBtn::mbIgnore: return "&Ignore";
    case TMsgDlgBtn::mbAll: return "&All";
    case TMsgDlgBtn::mbNoToAll: return "&Not to All";
    case TMsgDlgBtn::mbYesToAll: return "&Yes to All";
    case TMsgDlgBtn::mbHelp: return "&Help";
  }
  return "";
}

TModalResult MessageButtonResult(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::mbYes: return TModalResult::mrYes;
    case TMsgDlgBtn::mbNo: return TModalResult::mrNo;
    case TMsgDlgBtn::mbOK: return TModalResult::mrOk;
    case TMsgDlgBtn::mbCancel: return TModalResult::mrCancel;
    case TMsgDlgBtn::mbAbort: return TModalResult::mrAbort;
    case TMsgDlgBtn::mbRetry: return TModalResult::mrRetry;
    case TMsgDlgBtn::mbIgnore: return TModalResult::mrIgnore;
    case TMsgDlgBtn::mbAll: return TModalResult::mrAll;
    case TMsgDlgBtn::mbNoToAll: return TModalResult::mrNoToAll;
    case TMsgDlgBtn::mbYesToAll: return TModalResult::mrYesToAll;
    // Help yields mrNone, the same result as a dialog closed without a choice.
    case TMsgDlgBtn::mbHelp: return TModalResult::mrNone;
  }
  return TModalResult::mrNone;
}

TMsgDlgBtn DefaultMessageButton(TMsgDlgButtons buttons) {
  // The first listed button found in the set wins, so a Yes/No set defaults to Yes and an
  // OK/Cancel set defaults to OK; mbHelp means no default.
  for (TMsgDlgBtn b : {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbYes, TMsgDlgBtn::mbRetry})
    if (buttons.Contains(b)) return b;
  return TMsgDlgBtn::mbHelp;
}

TMsgDlgBtn CancelMessageButton(TMsgDlgButtons buttons) {
  // Abort outranks Cancel, so an Abort/Retry/Ignore set escapes to Abort, and a Yes/No set escapes
  // to No.
  for (TMsgDlgBtn b : {TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbOK})
    if (buttons.Contains(b)) return b;
  return TMsgDlgBtn::mbHelp;
}

void Host::ShowError(const std::string& text) {
  ShowMessageDialog(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

void Host::ShowWarning(const std::string& text) {
  ShowMessageDialog(text, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

void Host::ShowInfo(const std::string& text) {
  ShowMessageDialog(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

// Only an explicit Yes returns true; any other result, including mrNone from a dialog closed
// without a choice, returns false.
bool Host::AskYesNo(const std::string& text, bool yesFocused) {
  return ShowMessageDialog(text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                           yesFocused ? TMsgDlgBtn::mbYes : TMsgDlgBtn::mbNo) == TModalResult::mrYes;
}

bool Host::WarnYesNo(const std::string& text, bool yesFocused) {
  return ShowMessageDialog(text, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                           yesFocused ? TMsgDlgBtn::mbYes : TMsgDlgBtn::mbNo) == TModalResult::mrYes;
}

// True only for mrOk; okFocused chooses which of the two buttons starts with the focus.
bool Host::AskOKCancel(const std::string& text, bool okFocused) {
  return ShowMessageDialog(text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel},
                           okFocused ? TMsgDlgBtn::mbOK : TMsgDlgBtn::mbCancel) == TModalResult::mrOk;
}

std::uint32_t Host::GetTickCount() const {
  using namespace std::chrono;
  // The millisecond count is truncated to 32 bits, so it wraps roughly every 49.7 days, and
  // differences between ticks hold only as unsigned subtraction.
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace korvane
