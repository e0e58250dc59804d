#pragma once

#include <string>
#include <vector>

#include "docgen/callbacks.h"
#include "platform/testing/command.h"

namespace docgen_testing {

using kalder::testing::RunCommand;
// The command line argument quoted for the shell.
std::string Quote(const std::string& text);

// UTF-8 text as the Windows-1250 bytes of a form file.
std::string Win1250(const std::string& utf8);

// "qpdf --check" of the file (with a password when given); true when it passes.
bool QpdfCheck(const std::string& path, const std::string& password = {});
// The text pdftotext reads from the file (with a user password when given).
std::string PdfText(const std::string& path, const std::string& password = {});

// Catches the library's messages and its requests to open files for the scope,
// answering every message with answer.
class ScopedLibraryHooks {
 public:
  explicit ScopedLibraryHooks(int answer = 1);
  ~ScopedLibraryHooks();
  ScopedLibraryHooks(const ScopedLibraryHooks&) = delete;
  ScopedLibraryHooks& operator=(const ScopedLibraryHooks&) = delete;

  std::vector<std::string> messages;
  std::vector<unsigned> messageTypes;
  std::vector<std::string> opened;
  bool openSucceeds = true;

 private:
  quorin::MessageHandler oldMessage_;
  quorin::OpenFileHandler oldOpen_;
};

}  // namespace docgen_testing
