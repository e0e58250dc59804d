#include "base/msgbox/msgbox_answers.h"

ScopedMsgBoxAnswers::ScopedMsgBoxAnswers(std::deque<int> answers)
    : answers_(std::move(answers)) {
  previous_ = SetMsgBoxHandler([this](const MsgBoxRequest& r) {
    asked_.push_back(r);
    if (!answers_.empty()) {
      int a = answers_.front();
      answers_.pop_front();
      return a;
    }
    return MsgBoxButtonsOf(r.type).code[MsgBoxDefaultPosition(r.type)];
  });
}

ScopedMsgBoxAnswers::~ScopedMsgBoxAnswers() { SetMsgBoxHandler(std::move(previous_)); }
