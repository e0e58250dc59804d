#include "docgen_testing.h"

#include <cstdio>

#include "platform/win/codepage.h"

namespace docgen_testing {

std::string Win1250(const std::string& utf8) {
  return platform::win::FromUtf8(utf8, platform::win::CodePage::Windows1250);
}

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool QpdfCheck(const std::string& path, const std::string& password) {
  int status = -1;
  std::string cmd = "qpdf";
  if (!password.empty()) cmd += " --password=" + Quote(password);
  RunCommand(cmd + " --check " + Quote(path) + " 2>&1", &status);
  return status == 0;
}

std::string PdfText(const std::string& path, const std::string& password) {
  std::string cmd = "pdftotext -enc UTF-8";
  if (!password.empty()) cmd += " -upw " + Quote(password);
  return RunCommand(cmd + " " + Quote(path) + " - 2>/dev/null");
}

ScopedLibraryHooks::ScopedLibraryHooks(int answer) {
  oldMessage_ = quorin::SetMessageHandler([this, answer](const std::string& text, unsigned type) {
    messages.push_back(text);
    messageTypes.push_back(type);
    return answer;
  });
  oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
    opened.push_back(path);
    return openSucceeds;
  });
}

ScopedLibraryHooks::~ScopedLibraryHooks() {
  quorin::SetMessageHandler(std::move(oldMessage_));
  quorin::SetOpenFileHandler(std::move(oldOpen_));
}

}  // namespace docgen_testing
