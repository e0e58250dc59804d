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
  // Lets the window repaint and take a click; true once "Anuluj" was pressed
  // in a window made cancellable. A silent window never cancels.
  virtual bool Cancelled() { return false; }
  // From here on the work runs to its end: "Anuluj" is greyed.
  virtual void DisableCancel() {}
};

using StepProgressFactory = std::function<std::unique_ptr<StepProgress>()>;
StepProgressFactory SetStepProgressFactory(StepProgressFactory factory);
// A shown progress window (closed when destroyed), or a silent one.
std::unique_ptr<StepProgress> CreateStepProgress();

// The same for work the user may cancel (its window has "Anuluj"); without
// a factory of its own the plain window is shown.
StepProgressFactory SetCancellableStepProgressFactory(StepProgressFactory factory);
std::unique_ptr<StepProgress> CreateCancellableStepProgress();
