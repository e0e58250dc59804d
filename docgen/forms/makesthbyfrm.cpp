#include "docgen/forms/makesthbyfrm.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/msgbox/msgbox.h"
#include "docgen/forms/formfiles.h"
#include "docgen/forms/formsset.h"
#include "docgen/internal/hooks.h"
#include "docgen/internal/platform.h"

CMakeSthByFrm::CMakeSthByFrm(const std::string& name, const std::string& form)
    : CMakeSth(name), m_formName(form) {}

CMakeSthByFrm::~CMakeSthByFrm() = default;

bool CMakeSthByFrm::Open(const std::string& text) {
  std::string form = text.empty() ? m_formName : text;
  std::string path;
  if (form.find('/') != std::string::npos) {
    path = form;
  } else {
    std::string folder = quorin::sys::FormsFolder();
    if (folder.empty()) {
      quorin::ShowMessage("Katalog formularzy nie jest określony", MB_OK | MB_ICONERROR);
      return false;
    }
    int set = GetFormsSet();
    if (set > 0) path = quorin::FindFileNoCase(folder + "/" + std::to_string(set), form + ".FRM");
    if (path.empty()) path = quorin::FindFileNoCase(folder, form + ".FRM");
    if (path.empty()) path = folder + "/" + form + ".FRM";
  }
  std::string bytes;
  int error = 0;
  if (!quorin::ReadWholeFile(path, bytes, error)) {
    quorin::ShowMessage(error == ENOENT ? quorin::Format("Nie znaleziono pliku\n%s", path.c_str())
                                        : quorin::Format("Nie można otworzyć pliku\n%s\nBłąd nr %d",
                                                         path.c_str(), error),
                        MB_OK | MB_ICONERROR);
    return false;
  }
  m_form = FormFile();
  m_values.clear();
  m_opened = false;
  if (!m_form.Read(bytes, FormReader::Printer).empty()) {
    std::string question = quorin::Format(
        "Plik %s sterujący wydrukiem formularza zawiera błędy.\nMożna je znaleźć i usunąć przy "
        "pomocy Edytora Formularzy.\nCzy wykonać wydruk ignorując błędy?",
        path.c_str());
    if (quorin::ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  m_formPath = path;
  m_opened = true;
  return true;
}

bool CMakeSthByFrm::SetField(const std::string& name, const std::string& value) {
  if (value.empty()) return true;
  if (!m_opened) return false;
  std::string id = !name.empty() && name[0] >= '0' && name[0] <= '9' ? "P" + name : name;
  if (m_form.fields.Find(id) < 0) return false;
  m_values[id] = value;
  return true;
}

bool CMakeSthByFrm::SetCheckField(const std::string& name, const std::string& checks) {
  bool ok = true;
  for (std::size_t i = 1; i < checks.size(); ++i) {
    if (checks[i] != '0') ok = SetField(name + "_" + std::to_string(i), "X") && ok;
  }
  return ok;
}

void CMakeSthByFrm::Clear() { m_values.clear(); }
