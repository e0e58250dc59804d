#include "docgen/forms/maketxt.h"

#include <cerrno>
#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "docgen/internal/hooks.h"
#include "docgen/tempfiles.h"

CMakeTxt::CMakeTxt(const std::string& title) : CMakeSth(title) {}

CMakeTxt::~CMakeTxt() = default;

bool CMakeTxt::SetField(const std::string& name, const std::string& value) {
  if (value.empty()) return true;
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') m_text += "poz.";
  m_text += name;
  m_text += '\t';
  m_text += value;
  m_text += "\r\n";
  return true;
}

bool CMakeTxt::SetCheckField(const std::string& name, const std::string& checks) {
  std::string boxes;
  for (std::size_t i = 1; i < checks.size(); ++i) {
    if (checks[i] == '0') continue;
    if (!boxes.empty()) boxes += ", ";
    boxes += std::to_string(i);
  }
  return SetField(name, boxes);
}

void CMakeTxt::Clear() { m_text.clear(); }

bool CMakeTxt::Make() {
  if (m_text.empty()) return true;
  std::string path = MakeTempFileName(m_name, "txt");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool written = f && std::fwrite(m_text.data(), 1, m_text.size(), f) == m_text.size();
  int error = errno;
  if (f && std::fclose(f) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    quorin::ShowMessage(
        quorin::Format("Nie udało się utworzyć pliku:\n%s\nBład nr %lu", path.c_str(),
                       static_cast<unsigned long>(error)),
        MB_OK);
    return false;
  }
  m_path = path;
  if (!quorin::OpenForUser(path)) {
    quorin::ShowMessage(
        quorin::Format("Nie udało się uruchomić edytora tekstu.\nRaport zapisano jako:\n%s", path.c_str()),
        MB_OK);
  }
  return true;
}

std::string CMakeTxt::GetDescription() const { return "lista pozycji"; }
