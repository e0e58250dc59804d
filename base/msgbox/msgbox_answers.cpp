#include "base/msgbox/msgbox_answers.h"

namespace {

int DefaultAnswer(unsigned type) { return MsgBoxButtonsOf(type).code[MsgBoxDefaultPosition(type)]; }

}  // namespace

ScopedMsgBoxAnswers::ScopedMsgBoxAnswers(std::deque<int> answers)
    : answers_(std::move(answers)) {
  previous_ = SetMsgBoxHandler([this](const MsgBoxRequest& r) {
    asked_.push_back(r);
    if (!answers_.empty()) {
      int a = answers_.front();
      answers_.pop_front();
      return a;
    }
    return DefaultAnswer(r.type);
  });
}

ScopedMsgBoxAnswers::~ScopedMsgBoxAnswers() { SetMsgBoxHandler(std::move(previous_)); }

MsgBoxHandler RecordingMsgBoxHandler(std::vector<std::string>& texts, std::vector<unsigned>& types,
                                     std::vector<int>& answers) {
  return [&texts, &types, &answers](const MsgBoxRequest& r) {
    texts.push_back(r.text);
    types.push_back(r.type);
    if (answers.empty()) return DefaultAnswer(r.type);
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
}
