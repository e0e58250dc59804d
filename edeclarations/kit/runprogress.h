#pragma once

#include <functional>
#include <memory>
#include <string_view>

// The progress window of the e-declarations' long runs (receipt fetching, bulk
// signing and sending), as the core drives it: range, position and text, and
// Pump between items, which lets the window repaint and tells whether its
// "Anuluj" was pressed. The UI installs a factory that shows the real window;
// without one the runs go on silently and are never cancelled.
class RunProgress {
 public:
  virtual ~RunProgress() = default;
  virtual void SetRange(int total) = 0;
  virtual void SetPos(int pos) = 0;
  virtual void SetText(std::string_view text) = 0;
  // Lets waiting events through; true once cancelling was asked for.
  virtual bool Pump() = 0;
  // From here on the work must not be interrupted: "Anuluj" is greyed.
  virtual void DisableCancel() {}
};

using RunProgressFactory = std::function<std::unique_ptr<RunProgress>(bool withCancel)>;
RunProgressFactory SetRunProgressFactory(RunProgressFactory factory);
// A shown progress window (closed when destroyed), or a silent one.
std::unique_ptr<RunProgress> CreateRunProgress(bool withCancel);
