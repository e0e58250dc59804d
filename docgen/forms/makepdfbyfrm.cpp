#include "docgen/forms/makepdfbyfrm.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/msgbox/msgbox.h"
#include "docgen/forms/formfiles.h"
#include "docgen/forms/pdfformfill.h"
#include "docgen/internal/hooks.h"
#include "docgen/internal/platform.h"
#include "docgen/pdf/pdferrors.h"
#include "docgen/pdf/pdfoutput.h"

CMakePdfByFrm::CMakePdfByFrm(const std::string& name, const std::string& title,
                             const std::string& password1, const std::string& password2,
                             const std::string& form)
    : CMakeSthByFrm(name, form), m_title(title), m_password1(password1), m_password2(password2) {}

CMakePdfByFrm::~CMakePdfByFrm() = default;

bool CMakePdfByFrm::Open(const std::string& text) {
  if (!CMakeSthByFrm::Open(text)) return false;
  std::filesystem::path formPath(GetFormPath());
  std::string folder = quorin::sys::PdfFormsFolder();
  if (folder.empty()) folder = formPath.parent_path().string();
  std::string name = formPath.stem().string() + ".PDF";
  std::string path = quorin::FindFileNoCase(folder, name);
  if (path.empty()) path = folder + "/" + name;
  int error = 0;
  if (!quorin::ReadWholeFile(path, m_source, error, kMaxSourceSize)) {
    m_source.clear();
    std::string message =
        error == ENOENT  ? quorin::Format("Nie znaleziono pliku\n%s", path.c_str())
        : error == EFBIG ? quorin::Format("Plik %s jest za duży", path.c_str())
                         : quorin::Format("Nie można otworzyć pliku\n%s\nBłąd nr %d", path.c_str(), error);
    quorin::ShowMessage(message, MB_OK | MB_ICONERROR);
    return false;
  }
  m_sourcePath = path;
  return true;
}

bool CMakePdfByFrm::Make() {
  if (m_source.empty()) return false;
  quorin::PdfFormFillOptions options;
  options.author = m_title;
  options.userPassword = m_password1;
  options.ownerPassword = m_password2;
  if (std::optional<std::string> backlite = quorin::sys::ReadProgramBinary("Backlite")) {
    options.backlite = backlite->size() == 1 ? static_cast<unsigned char>((*backlite)[0]) : 0;
  }
  std::string filled;
  try {
    filled = quorin::FillPdfForm(m_source, GetForm(), Values(), options);
  } catch (const std::exception&) {
    quorin::ShowMessage(quorin::Format("Plik %s nie jest poprawnym plikiem PDF", m_sourcePath.c_str()),
                        MB_OK | MB_ICONERROR);
    return false;
  }
  bool encrypted = !m_password1.empty() || !m_password2.empty();
  std::string path;
  try {
    std::optional<quorin::PdfOutput> out = quorin::OpenPdfOutput(m_name, encrypted);
    if (!out) return false;
    path = out->path;
    if (std::fwrite(filled.data(), 1, filled.size(), out->file) != filled.size() ||
        std::fflush(out->file) != 0) {
      const int error = errno;
      quorin::AbandonPdfOutput(*out);
      throw pdf::file_error(path, error);
    }
    quorin::FinishPdfOutput(*out);
  } catch (const pdf::file_error& e) {
    quorin::ShowMessage(quorin::Format("Błąd nr %d przy tworzeniu pliku PDF", e.error()), MB_OK | MB_ICONERROR);
    return false;
  }
  m_path = path;
  quorin::ShowFinishedPdf(path, encrypted);
  return true;
}

std::string CMakePdfByFrm::GetDescription() const { return "wypełniony formularz PDF"; }
