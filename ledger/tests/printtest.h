#pragma once

#include <string>
#include <vector>

#include "docgen/callbacks.h"
#include "ledger/tests/pagetext.h"
#include "platform/testing/command.h"

// Catches the document library's messages and the files it would open for
// the scope, and the pages the printouts add.
class ScopedPrintHooks {
 public:
  ScopedPrintHooks() {
    oldMessage_ = quorin::SetMessageHandler([this](const std::string& text, unsigned) {
      messages.push_back(text);
      return 1;
    });
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
  }
  ~ScopedPrintHooks() {
    quorin::SetMessageHandler(oldMessage_);
    quorin::SetOpenFileHandler(oldOpen_);
  }
  ScopedPrintHooks(const ScopedPrintHooks&) = delete;
  ScopedPrintHooks& operator=(const ScopedPrintHooks&) = delete;

  std::vector<std::string> messages;
  std::vector<std::string> opened;
  ScopedPageCapture capture;

 private:
  quorin::MessageHandler oldMessage_;
  quorin::OpenFileHandler oldOpen_;
};

using kalder::testing::RunCommand;
// "qpdf --check" passes.
bool QpdfCheck(const std::string& path);
// pdftotext of the file (with -layout).
std::string PdfToText(const std::string& path);
