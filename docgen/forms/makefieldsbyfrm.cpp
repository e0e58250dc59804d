#include "docgen/forms/makefieldsbyfrm.h"

#include <vector>

#include "base/msgbox/msgbox.h"
#include "docgen/forms/formdraw.h"
#include "docgen/internal/hooks.h"
#include "docgen/pdf/pdfdocument.h"

CMakeFieldsByFrm::CMakeFieldsByFrm(const std::string& title, const std::string& name,
                                   const std::string& form, bool landscape)
    : CMakeSthByFrm(name, form), m_title(title), m_landscape(landscape) {}

CMakeFieldsByFrm::~CMakeFieldsByFrm() = default;

bool CMakeFieldsByFrm::Make() {
  try {
    PdfDocument doc(m_title, "", "", m_landscape);
    if (!doc.Open(m_name)) return false;
    double top = m_landscape ? 595 : 842;
    for (const CFieldPage& formPage : GetForm().pages.Items()) {
      PdfPage page(8192);
      quorin::DrawFormPage(page, GetForm(), formPage, Values(), 0, top);
      std::uint16_t stream = doc.AddPage(page);
      doc.AddOutline(&stream, 1);
    }
    if (!doc.Finish()) return false;
    m_path = doc.GetPath();
    return true;
  } catch (const pdf::file_error& e) {
    quorin::ShowMessage(quorin::Format("Błąd nr %d przy tworzeniu pliku PDF", e.error()), MB_OK | MB_ICONERROR);
  } catch (const pdf::overflow&) {
    quorin::ShowMessage("Z powodu nadmiaru stron nie można utworzyć PDF", MB_OK | MB_ICONERROR);
  }
  return false;
}
