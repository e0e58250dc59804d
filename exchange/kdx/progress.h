#pragma once

#include <memory>
#include <string_view>

#include "database/folder/stepprogress.h"

namespace kdx {

// The progress window of a transfer run, counted in steps: a step never goes
// past the range, and a stage completes its allotment whatever it stepped.
class RunProgress {
 public:
  // The window the database core's factory makes (silent without one).
  RunProgress();
  explicit RunProgress(std::unique_ptr<StepProgress> window);

  void SetRange(int range);
  void SetText(std::string_view text);
  void Step(int n = 1);
  // Moves to at least position (a stage finishing its allotment).
  void AdvanceTo(int position);
  int position() const { return position_; }
  int range() const { return range_; }
  // Closes the window.
  void Close();

 private:
  std::unique_ptr<StepProgress> window_;
  int range_ = 0;
  int position_ = 0;
};

}  // namespace kdx
