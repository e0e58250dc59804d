#include "exchange/kdx/progress.h"

#include <algorithm>

namespace kdx {

RunProgress::RunProgress() : window_(CreateStepProgress()) {}

RunProgress::RunProgress(std::unique_ptr<StepProgress> window) : window_(std::move(window)) {}

void RunProgress::SetRange(int range) {
  range_ = std::max(range, 0);
  position_ = 0;
  if (window_) {
    window_->SetRange(range_);
    window_->SetPos(0);
  }
}

void RunProgress::SetText(std::string_view text) {
  if (window_) window_->SetText(text);
}

void RunProgress::Step(int n) { AdvanceTo(position_ + std::max(n, 0)); }

void RunProgress::AdvanceTo(int position) {
  position = std::min(position, range_);
  if (position <= position_) return;
  position_ = position;
  if (window_) window_->SetPos(position_);
}

void RunProgress::Close() { window_.reset(); }

}  // namespace kdx
