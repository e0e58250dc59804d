#include "ledger/tests/printtest.h"

bool QpdfCheck(const std::string& path) {
  int status = -1;
  RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1", &status);
  return status == 0;
}

std::string PdfToText(const std::string& path) { return RunCommand("pdftotext -layout '" + path + "' -"); }
