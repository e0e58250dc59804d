#include "database/folder/stepprogress.h"

#include <utility>

namespace {

class SilentProgress : public StepProgress {
 public:
  void SetRange(int) override {}
  void SetPos(int) override {}
  void SetText(std::string_view) override {}
};

StepProgressFactory& Factory() {
  static StepProgressFactory factory;
  return factory;
}

StepProgressFactory& CancellableFactory() {
  static StepProgressFactory factory;
  return factory;
}

}  // namespace

StepProgressFactory SetStepProgressFactory(StepProgressFactory factory) {
  return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<StepProgress> CreateStepProgress() {
  if (Factory()) {
    if (auto p = Factory()()) return p;
  }
  return std::make_unique<SilentProgress>();
}

StepProgressFactory SetCancellableProgressFactory(StepProgressFactory factory) {
  return std::exchange(CancellableFactory(), std::move(factory));
}

std::unique_ptr<StepProgress> CreateCancellableProgress() {
  if (CancellableFactory()) {
    if (auto p = CancellableFactory()()) return p;
  }
  return std::make_unique<SilentProgress>();
}
