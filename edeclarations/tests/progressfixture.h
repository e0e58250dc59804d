#pragma once

#include <memory>
#include <string>
#include <vector>

#include "edeclarations/kit/runprogress.h"

// The runs' progress window for tests: records its texts and answers "cancel"
// from the cancelAt-th Pump on (0: never).
class ScopedTestProgress {
 public:
  ScopedTestProgress() {
    old_ = SetRunProgressFactory([this](bool) { return std::make_unique<Window>(*this); });
  }
  ~ScopedTestProgress() { SetRunProgressFactory(old_); }

  int cancelAt = 0;
  int pumps = 0;
  std::vector<std::string> texts;

 private:
  class Window : public RunProgress {
   public:
    explicit Window(ScopedTestProgress& owner) : owner_(owner) {}
    void SetRange(int) override {}
    void SetPos(int) override {}
    void SetText(std::string_view text) override { owner_.texts.emplace_back(text); }
    bool Pump() override {
      ++owner_.pumps;
      return owner_.cancelAt > 0 && owner_.pumps >= owner_.cancelAt;
    }

   private:
    ScopedTestProgress& owner_;
  };
  RunProgressFactory old_;
};
