#pragma once

#include <map>
#include <string>

#include "docgen/export.h"
#include "docgen/forms/formfile.h"
#include "docgen/forms/makesth.h"

// The base of the outputs that print an official form described by a form file:
// it finds and reads the form file and keeps the values of its fields.
class QUORIN_API CMakeSthByFrm : public CMakeSth {
 public:
  // name is the prefix of the output file; form the form file's name, or empty
  // when Open names it.
  CMakeSthByFrm(const std::string& name, const std::string& form);
  ~CMakeSthByFrm() override;

  // Reads the form file: text is a path ("/" in it), a form name, or empty for the
  // form of the constructor. A name is looked for as <name>.FRM in the chosen
  // set's subfolder of the forms folder, then in the forms folder itself. Tells
  // the user why it cannot ("Katalog formularzy nie jest określony", "Nie
  // znaleziono pliku...", "Nie można otworzyć pliku...") and asks whether to print
  // a faulty form anyway.
  bool Open(const std::string& text) override;
  // Sets the field of that identifier ("P" before a name that starts with a
  // digit); an empty value changes nothing; false when the form has no such field.
  bool SetField(const std::string& name, const std::string& value) override;
  // Sets the field name_k to "X" for every ticked box k.
  bool SetCheckField(const std::string& name, const std::string& checks) override;
  void Clear() override;

  const FormFile& GetForm() const { return m_form; }
  // The form file read by Open.
  const std::string& GetFormPath() const { return m_formPath; }

 protected:
  // The values set since Open or Clear, by field identifier.
  const std::map<std::string, std::string>& Values() const { return m_values; }

 private:
  std::string m_formName;
  std::string m_formPath;
  FormFile m_form;
  bool m_opened = false;
  std::map<std::string, std::string> m_values;
};
