#include "ledger/tests/printtest.h"

#include <sys/wait.h>

#include <cstdio>

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

bool QpdfCheck(const std::string& path) {
  int status = -1;
  RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1", &status);
  return status == 0;
}

std::string PdfToText(const std::string& path) { return RunCommand("pdftotext -layout '" + path + "' -"); }
