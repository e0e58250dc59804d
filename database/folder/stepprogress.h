#pragma once

#include <functional>
#include <memory>
#include <string_view>

// The progress window of long core work (an upgrade step, an upload), as the
// core drives it. The UI library sets a factory that shows the real window;
// without one nothing is shown.
class StepProgress {
 public:
  virtual ~StepProgress() = default;
  virtual void SetRange(int total) = 0;
  virtual void SetPos(int pos) = 0;
  virtual void SetText(std::string_view text) = 0;
  // True once the user asked to stop (a window with a cancel button); long
  // runs over many documents poll it between documents.
  virtual bool Cancelled() const { return false; }
  // From here on the run goes to its end: "Anuluj" is greyed.
  virtual void DisableCancel() {}
};

using StepProgressFactory = std::function<std::unique_ptr<StepProgress>()>;
StepProgressFactory SetStepProgressFactory(StepProgressFactory factory);
// A shown progress window (closed when destroyed), or a silent one.
std::unique_ptr<StepProgress> CreateStepProgress();

// The same for runs the user may stop ("Anuluj"), with a factory of its own.
StepProgressFactory SetCancellableProgressFactory(StepProgressFactory factory);
std::unique_ptr<StepProgress> CreateCancellableProgress();
