#include "edeclarations/kit/runprogress.h"

#include <utility>

namespace {

class SilentRunProgress : public RunProgress {
 public:
  void SetRange(int) override {}
  void SetPos(int) override {}
  void SetText(std::string_view) override {}
  bool Pump() override { return false; }
};

RunProgressFactory& Factory() {
  static RunProgressFactory factory;
  return factory;
}

}  // namespace

RunProgressFactory SetRunProgressFactory(RunProgressFactory factory) {
  return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<RunProgress> CreateRunProgress(bool withCancel) {
  if (Factory()) {
    if (auto p = Factory()(withCancel)) return p;
  }
  return std::make_unique<SilentRunProgress>();
}
