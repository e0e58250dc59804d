#pragma once

#include <deque>
#include <string>

#include "base/msgbox/msgbox_answers.h"
#include "platform/testing/tempdir.h"

namespace kdx {

// The settings folders of a test in fresh temporary folders (so the secret
// key file is the test's own) and the message boxes answered from a queue.
class ScopedKdxSandbox {
 public:
  explicit ScopedKdxSandbox(std::deque<int> answers = {}) : answers_(std::move(answers)) {}
  const std::string& configDir() const { return sandbox_.configDir(); }
  const std::string& dataDir() const { return sandbox_.dataDir(); }
  ScopedMsgBoxAnswers& answers() { return answers_; }

 private:
  kalder::testing::ScopedSandbox sandbox_;
  ScopedMsgBoxAnswers answers_;
};

}  // namespace kdx
