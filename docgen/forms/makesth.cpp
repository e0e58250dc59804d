#include "docgen/forms/makesth.h"

#include "docgen/internal/hooks.h"

CMakeSth::CMakeSth(const std::string& name) : m_name(name) {}

CMakeSth::~CMakeSth() = default;

bool CMakeSth::Open(const std::string&) { return true; }

bool CMakeSth::SetField(const std::string&, const std::string&) { return true; }

bool CMakeSth::SetMonthField(const std::string& name, int month, int year) {
  return SetField(name, quorin::Format("%02d-%04d", month, year));
}

bool CMakeSth::SetCheckField(const std::string&, const std::string&) { return true; }

void CMakeSth::Clear() {}

bool CMakeSth::Make() { return true; }

std::string CMakeSth::GetDescription() const { return {}; }

std::string CMakeSth::GetTemplateKind() const { return {}; }
