#pragma once

#include <string>

#include "docgen/export.h"
#include "docgen/forms/makesthbyfrm.h"

// Fills the official PDF form of a form file with the field values.
class QUORIN_API CMakePdfByFrm : public CMakeSthByFrm {
 public:
  static constexpr std::size_t kMaxSourceSize = 64u << 20;

  // name is the prefix of the output file, title goes into the PDF as its author;
  // when either password is not empty the PDF is encrypted (AES-256) with them;
  // form is the form file (or empty, given later to Open).
  CMakePdfByFrm(const std::string& name, const std::string& title, const std::string& password1,
                const std::string& password2, const std::string& form);
  ~CMakePdfByFrm() override;

  // Reads the form file and the official PDF named after it (<form>.PDF in the
  // folder of the setting [Dir] PDF of VENMARK.INI, or beside the form file when
  // that is not set): "Nie znaleziono pliku...", "Nie można otworzyć pliku...",
  // "Plik %s jest za duży".
  bool Open(const std::string& text) override;
  // Writes the filled form (an incremental update of the official PDF, or a new
  // encrypted file when protected) and opens it.
  bool Make() override;
  std::string GetDescription() const override;

 private:
  std::string m_title;
  std::string m_password1;
  std::string m_password2;
  std::string m_sourcePath;
  std::string m_source;
};
