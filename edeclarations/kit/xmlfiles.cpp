#include "edeclarations/kit/xmlfiles.h"

#include <cerrno>
#include <cstdio>

#include "base/app/browser.h"
#include "base/files/fileerror.h"
#include "docgen/tempfiles.h"
#include "platform/win/replacingfile.h"

bool WriteTextFileTold(const std::string& path, std::string_view text) {
  if (platform::win::WriteFileReplacing(path, text)) return true;
  ShowFileException(FileError::FromErrno(errno, path));
  return false;
}

void ShowTextInBrowser(std::string_view text) {
  const std::string path = MakeTempFileName("tmp", "xml");
  if (!WriteTextFileTold(path, text)) return;
  AddFileToDelete(path);
  OpenInBrowser(path);
}
