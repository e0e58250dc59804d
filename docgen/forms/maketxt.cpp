#include "docgen/forms/maketxt.h"

#include "docgen/forms/formfiles.h"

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
  return quorin::WriteAndOpenDocument(m_name, "txt", m_text, m_path);
}

std::string CMakeTxt::GetDescription() const { return "lista pozycji"; }
