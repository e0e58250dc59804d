#include "docgen/pdf/pdfoutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>

#include "base/msgbox/msgbox.h"
#include "docgen/internal/hooks.h"
#include "docgen/pdf/pdferrors.h"
#include "docgen/pdf/pdfoptions.h"
#include "docgen/tempfiles.h"

namespace quorin {
namespace {

// The temporary PDFs made here, each with the name it was made under.
struct TemporaryPdfs {
  std::mutex mutex;
  std::map<std::string, std::string> names;
};

TemporaryPdfs& Temporaries() {
  static TemporaryPdfs temporaries;
  return temporaries;
}

// Without a program for PDF files the printout would stay unseen in the
// temporary folder and go with the program: the user is told where it is
// and, for a temporary file, offered to keep a copy elsewhere.
void TellNoViewer(const std::string& path) {
  std::string name;
  bool temporary = false;
  {
    TemporaryPdfs& t = Temporaries();
    const std::lock_guard<std::mutex> lock(t.mutex);
    const auto it = t.names.find(path);
    if (it != t.names.end()) {
      temporary = true;
      name = it->second;
    }
  }
  std::string text = Format(
      "Nie udało się uruchomić przeglądarki plików PDF.\nWydruk zapisano jako:\n%s", path.c_str());
  if (!temporary) {
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  text += "\nPlik tymczasowy zostanie usunięty po zamknięciu programu.";
  if (!HasSaveHandler()) {
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  text += " Czy zapisać go w innym miejscu?";
  if (ShowMessage(text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  const std::optional<std::string> target = AskSavePath(name + ".pdf", "Plik PDF (*.pdf)|*.pdf||");
  if (!target) return;
  std::error_code error;
  std::filesystem::copy_file(path, *target, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) ShowMessage(Format("Błąd zapisu do pliku:\n%s", target->c_str()), MB_OK);
}

}  // namespace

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
        TemporaryPdfs& t = Temporaries();
        const std::lock_guard<std::mutex> lock(t.mutex);
        t.names[out.path] = name;
        break;
      }
      if (errno != EEXIST || attempt > 100) throw pdf::file_error(out.path, errno);
    }
  }
  if (!out.file) throw pdf::file_error(out.path, errno);
  return out;
}

void ShowFinishedPdf(const std::string& path, bool encrypted) {
  if (encrypted && !GetPdfOpenAfter()) return;
  if (!OpenForUser(path)) TellNoViewer(path);
}

}  // namespace quorin
