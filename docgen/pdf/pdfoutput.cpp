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
#include "platform/win/fileerrors.h"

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
  if (!platform::win::CopyFileReplacing(path, *target))
    ShowMessage(Format("Błąd zapisu do pliku:\n%s\nPrzyczyna: %s", target->c_str(),
                       platform::win::FileErrorText(errno, *target).c_str()),
                MB_OK);
}

}  // namespace

std::optional<PdfOutput> OpenPdfOutput(const std::string& name, bool encrypted) {
  PdfOutput out;
  if (encrypted && !GetPdfTempMode() && HasSaveHandler()) {
    std::optional<std::string> path = AskSavePath(name + ".pdf", "Plik PDF (*.pdf)|*.pdf||");
    if (!path) return std::nullopt;
    out.path = *path;
    out.replacing = std::make_shared<platform::win::ReplacingFile>();
    if (!out.replacing->Open(out.path)) throw pdf::file_error(out.path, out.replacing->error());
    out.file = out.replacing->OpenStream();
    if (!out.file) throw pdf::file_error(out.path, out.replacing->error());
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

void FinishPdfOutput(PdfOutput& out) {
  std::FILE* f = out.file;
  out.file = nullptr;
  if (f && std::fclose(f) != 0) {
    const int error = errno;
    AbandonPdfOutput(out);
    throw pdf::file_error(out.path, error);
  }
  if (out.replacing && !out.replacing->Commit()) throw pdf::file_error(out.path, out.replacing->error());
}

void AbandonPdfOutput(PdfOutput& out) {
  if (out.file) std::fclose(out.file);
  out.file = nullptr;
  if (out.replacing)
    out.replacing->Abandon();
  else if (!out.path.empty())
    ::unlink(out.path.c_str());
}

void ShowFinishedPdf(const std::string& path, bool encrypted) {
  if (encrypted && !GetPdfOpenAfter()) return;
  if (!OpenForUser(path)) TellNoViewer(path);
}

}  // namespace quorin
