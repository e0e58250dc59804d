#include "edeclarations/kit/xmlfiles.h"

#include <cerrno>
#include <cstdio>

#include "base/app/browser.h"
#include "base/files/fileerror.h"
#include "docgen/tempfiles.h"

bool WriteTextFileTold(const std::string& path, std::string_view text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    ShowFileException(FileError::FromErrno(errno, path));
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const int writeError = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    ShowFileException(FileError::FromErrno(written ? errno : writeError, path));
    return false;
  }
  return true;
}

void ShowTextInBrowser(std::string_view text) {
  const std::string path = MakeTempFileName("tmp", "xml");
  if (!WriteTextFileTold(path, text)) return;
  AddFileToDelete(path);
  OpenInBrowser(path);
}
