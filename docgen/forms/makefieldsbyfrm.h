#pragma once

#include <string>

#include "docgen/export.h"
#include "docgen/forms/makesthbyfrm.h"

// Prints only the field values of a form into a new PDF, one page for each page
// of the form, for printing onto the blank official form.
class QUORIN_API CMakeFieldsByFrm : public CMakeSthByFrm {
 public:
  // title goes into the PDF, name is the prefix of its temporary file, form the
  // form file (or empty, given later to Open); landscape turns the pages.
  CMakeFieldsByFrm(const std::string& title, const std::string& name, const std::string& form,
                   bool landscape);
  ~CMakeFieldsByFrm() override;

  // Writes and opens the PDF ("Błąd nr %d przy tworzeniu pliku PDF" on a file error).
  bool Make() override;

 private:
  std::string m_title;
  bool m_landscape;
};
