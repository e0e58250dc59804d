#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "database/folder/stepprogress.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"

namespace kdx {

// What the progress windows of a test were told.
struct ProgressRecord {
  int range = 0;
  int pos = 0;
  std::vector<std::string> texts;
};

// The settings folders of a test in fresh temporary folders (so the secret
// key file is the test's own), the message boxes answered from a queue, the
// files opened for the user recorded instead, and the progress windows'
// ranges, positions and texts kept.
class ScopedKdxSandbox {
 public:
  explicit ScopedKdxSandbox(std::deque<int> answers = {}) : answers_(std::move(answers)) {
    previousShell_ =
        platform::win::SetShellHandler([this](const std::string&, const std::string& file,
                                              const std::string&, const std::string&) {
          opened_.push_back(file);
          return std::intptr_t{42};
        });
    auto record = progress_;
    previousProgress_ = SetStepProgressFactory([record]() -> std::unique_ptr<StepProgress> {
      struct Recorder : StepProgress {
        std::shared_ptr<ProgressRecord> r;
        void SetRange(int total) override { r->range = total; }
        void SetPos(int pos) override { r->pos = pos; }
        void SetText(std::string_view text) override { r->texts.emplace_back(text); }
      };
      auto recorder = std::make_unique<Recorder>();
      recorder->r = record;
      return recorder;
    });
  }
  ~ScopedKdxSandbox() {
    platform::win::SetShellHandler(previousShell_);
    SetStepProgressFactory(previousProgress_);
  }
  ScopedKdxSandbox(const ScopedKdxSandbox&) = delete;
  ScopedKdxSandbox& operator=(const ScopedKdxSandbox&) = delete;

  const std::string& configDir() const { return sandbox_.configDir(); }
  const std::string& dataDir() const { return sandbox_.dataDir(); }
  ScopedMsgBoxAnswers& answers() { return answers_; }
  const std::vector<std::string>& opened() const { return opened_; }
  const ProgressRecord& progress() const { return *progress_; }

 private:
  kalder::testing::ScopedSandbox sandbox_;
  ScopedMsgBoxAnswers answers_;
  std::vector<std::string> opened_;
  std::shared_ptr<ProgressRecord> progress_ = std::make_shared<ProgressRecord>();
  platform::win::ShellHandler previousShell_;
  StepProgressFactory previousProgress_;
};

}  // namespace kdx
