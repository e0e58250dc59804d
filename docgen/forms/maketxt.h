#pragma once

#include <string>

#include "docgen/export.h"
#include "docgen/forms/makesth.h"

// The plain-text list of a form's positions and values, shown in the text editor.
class QUORIN_API CMakeTxt : public CMakeSth {
 public:
  explicit CMakeTxt(const std::string& title);
  ~CMakeTxt() override;

  // Appends "name TAB value CR LF" ("poz." before a name that starts with a
  // digit); an empty value writes nothing.
  bool SetField(const std::string& name, const std::string& value) override;
  // The line of the field with the ticked box numbers joined by ", ".
  bool SetCheckField(const std::string& name, const std::string& checks) override;
  void Clear() override;
  // Writes the text, when there is any, to a temporary .txt file (UTF-8) and
  // opens it.
  bool Make() override;
  std::string GetDescription() const override;

  const std::string& GetText() const { return m_text; }

 private:
  std::string m_text;
};
