#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/msgbox/msgbox.h"

// For tests: answers message boxes from a queue and records what was asked.
// When the queue runs dry the default button answers. Restores the previous
// handler at the end of its scope.
class ScopedMsgBoxAnswers {
 public:
  explicit ScopedMsgBoxAnswers(std::deque<int> answers = {});
  ~ScopedMsgBoxAnswers();
  ScopedMsgBoxAnswers(const ScopedMsgBoxAnswers&) = delete;
  ScopedMsgBoxAnswers& operator=(const ScopedMsgBoxAnswers&) = delete;

  void Push(int answer) { answers_.push_back(answer); }
  const std::vector<MsgBoxRequest>& asked() const { return asked_; }
  // The text of the last box, empty when none was shown.
  std::string lastText() const { return asked_.empty() ? std::string() : asked_.back().text; }

 private:
  std::deque<int> answers_;
  std::vector<MsgBoxRequest> asked_;
  MsgBoxHandler previous_;
};

// The same answering for fixtures that keep the texts and types asked and the
// answers to come in lists of their own (answers taken from the front). The
// caller installs the handler and restores the previous one.
MsgBoxHandler RecordingMsgBoxHandler(std::vector<std::string>& texts, std::vector<unsigned>& types,
                                     std::vector<int>& answers);
