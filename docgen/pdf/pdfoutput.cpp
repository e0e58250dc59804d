#include "docgen/pdf/pdfoutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "docgen/internal/hooks.h"
#include "docgen/pdf/pdferrors.h"
#include "docgen/pdf/pdfoptions.h"
#include "docgen/tempfiles.h"

namespace quorin {

std::optional<PdfOutput> OpenPdfOutput(const std::string& name, bool encrypted) {
  PdfOutput out;
  if (encrypted && !GetPdfTempMode() && HasSaveHandler()) {
    std::optional<std::string> path = AskSavePath(name + ".pdf", "Plik PDF (*.pdf)|*.pdf||");
    if (!path) return std::nullopt;
    out.path = *path;
    int fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw pdf::file_error(out.path, errno);
    out.file = ::fdopen(fd, "wb");
  } else {
    // A new temporary file: created exclusively, readable only by the user.
    for (int attempt = 0;; ++attempt) {
      out.path = MakeTempFileName(name, "pdf");
      int fd = ::open(out.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        out.file = ::fdopen(fd, "wb");
        AddFileToDelete(out.path);
        break;
      }
      if (errno != EEXIST || attempt > 100) throw pdf::file_error(out.path, errno);
    }
  }
  if (!out.file) throw pdf::file_error(out.path, errno);
  return out;
}

void ShowFinishedPdf(const std::string& path, bool encrypted) {
  if (!encrypted || GetPdfOpenAfter()) OpenForUser(path);
}

}  // namespace quorin
