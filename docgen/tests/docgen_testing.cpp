#include "docgen_testing.h"

#include <sys/wait.h>

#include <cstdio>

namespace docgen_testing {

std::string Win1250(const std::string& utf8) {
  static const struct {
    const char* utf8;
    char byte;
  } kPolish[] = {{"ą", '\xB9'}, {"ć", '\xE6'}, {"ę", '\xEA'}, {"ł", '\xB3'}, {"ń", '\xF1'},
                 {"ó", '\xF3'}, {"ś", '\x9C'}, {"ź", '\x9F'}, {"ż", '\xBF'}, {"Ą", '\xA5'},
                 {"Ć", '\xC6'}, {"Ę", '\xCA'}, {"Ł", '\xA3'}, {"Ń", '\xD1'}, {"Ó", '\xD3'},
                 {"Ś", '\x8C'}, {"Ź", '\x8F'}, {"Ż", '\xAF'}};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    bool found = false;
    for (const auto& p : kPolish) {
      if (utf8.compare(i, 2, p.utf8) == 0) {
        out += p.byte;
        i += 2;
        found = true;
        break;
      }
    }
    if (!found) out += utf8[i++];
  }
  return out;
}

std::string Run(const std::string& command, int* status) {
  std::string out;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  int rc = ::pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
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
  Run(cmd + " --check " + Quote(path) + " 2>&1", &status);
  return status == 0;
}

std::string PdfText(const std::string& path, const std::string& password) {
  std::string cmd = "pdftotext -enc UTF-8";
  if (!password.empty()) cmd += " -upw " + Quote(password);
  return Run(cmd + " " + Quote(path) + " - 2>/dev/null");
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
