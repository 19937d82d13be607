/*
 * A test host that records every notification into public vectors and answers dialogs from
 * scripted queues. Progress forms are wrapped in RecordingForm, which logs Show and Update and
 * keeps the live lists that ProcessMessages walks to set the scripted cancel tag.
 */
#include "base/scripted_host.h"

#include <algorithm>

namespace korvane {
namespace {

// Each form adds itself to live on construction and removes itself on destruction. It holds
// references to the host's vectors, so it must be destroyed before the host.
template <typename Form>
class RecordingForm : public Form {
 public:
  template <typename... Args>
  RecordingForm(std::vector<Form*>& live, std::vector<std::string>& log, Args&&... args)
      : Form(std::forward<Args>(args)...), live_(live), log_(log) {
    live_.push_back(this);
  }
  ~RecordingForm() override { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }
  void Show() override { log_.push_back("show " + this->Caption); }
  void Update() override {
    // A line reads like "update Label | 40 | text": label, bar position, special text.
    log_.push_back("update " + this->ProgressLabel + " | " + std::to_string(this->ProgressBar) +
                   " | " + this->SpecialText);
  }

 private:
  std::vector<Form*>& live_;
  std::vector<std::string>& log_;
};

}  // namespace

ScriptedHost::ScriptedHost() = default;
ScriptedHost::~ScriptedHost() = default;

TModalResult ScriptedHost::ShowMessageDialog(const std::string& text, TMsgDlgType kind,
                                             TMsgDlgButtons buttons, TMsgDlgBtn focused) {
  messages.push_back(Message{text, kind, buttons, focused});
  if (!answers.empty()) {
    const TModalResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // With the answer queue empty, the focused button's result is returned as if Enter were pressed.
  return MessageButtonResult(focused);
}

bool ScriptedHost::InputQuery(const std::string&, const std::string&, const TFont&, std::string& text) {
  if (inputAnswers.empty()) {
    // With no scripted input the query behaves as cancelled and leaves text empty.
    text.clear();
    return false;
  }
  auto [ok, answer] = inputAnswers.front();
  inputAnswers.pop_front();
  text = answer;
  return ok;
}

std::unique_ptr<TProgressForm> ScriptedHost::CreateProgress(bool cancelAll) {
  ++progressFormsCreated;
  return std::make_unique<RecordingForm<TProgressForm>>(liveProgress, progressLog, cancelAll);
}

std::unique_ptr<TDoubleProgressForm> ScriptedHost::CreateDoubleProgress() {
  ++progressFormsCreated;
  return std::make_unique<RecordingForm<TDoubleProgressForm>>(liveDoubleProgress, progressLog);
}

void ScriptedHost::ProcessMessages() {
  ++processMessagesCalls;
  // Queued calls run here, as in the user-interface loop of the terminal host.
  RunPosted();
  // Equality makes cancellation fire on exactly one call; the default -1 never matches because the
  // count starts at 1.
  if (processMessagesCalls == cancelAfterProcessMessages) {
    // Only forms alive at that moment get cancelTag; later ones are untouched.
    for (TProgressForm* form : liveProgress) form->Tag = cancelTag;
    for (TDoubleProgressForm* form : liveDoubleProgress) form->Tag = cancelTag;
  }
}

void ScriptedHost::URLBoxAdd(const std::string& url, std::int32_t total) {
  urlEvents.push_back("add " + url + " " + std::to_string(total));
}

void ScriptedHost::URLBoxUpdate(const std::string& url, std::int32_t received) {
  urlEvents.push_back("update " + url + " " + std::to_string(received));
}

void ScriptedHost::URLBoxRemove(const std::string& url) { urlEvents.push_back("remove " + url); }

std::vector<std::string> ScriptedHost::MessagesOfKind(TMsgDlgType kind) const {
  std::vector<std::string> texts;
  // Kept in recording order, so tests can match sequences.
  for (const Message& m : messages)
    if (m.kind == kind) texts.push_back(m.text);
  return texts;
}

}  // namespace korvane
