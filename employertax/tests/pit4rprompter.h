#pragma once

#include <string>

#include "employertax/pit4r/pit4rform.h"

// Records what the PIT-4R code tells and asks; answers with accept.
class RecordingPit4rPrompter : public Pit4rPrompter {
 public:
  bool AcceptMissingMonths(const std::string& text) override {
    question = text;
    return accept;
  }
  void TellExplanationCut(const std::string& text) override { cut = text; }
  void Tell(const std::string& text, int ctrl) override {
    told = text;
    focus = ctrl;
  }
  bool AskOkCancel(const std::string& text) override {
    asked = text;
    return accept;
  }
  bool accept = true;
  std::string question, cut, told, asked;
  int focus = 0;
};
