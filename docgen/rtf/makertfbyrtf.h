#pragma once

#include <map>
#include <string>

#include "docgen/export.h"
#include "docgen/forms/makesth.h"

// Fills an RTF template: every "<<NAME>>" of the template's text (NAME of ASCII
// letters, digits and '_') whose field was set becomes the field's value. The
// marker may be split by formatting the word processor put inside it; that
// formatting stays. Markers of fields not set stay as they are.
class QUORIN_API CMakeRtfByRtf : public CMakeSth {
 public:
  explicit CMakeRtfByRtf(const std::string& title);
  ~CMakeRtfByRtf() override;

  // Reads the template file; false when it cannot be read.
  bool Open(const std::string& templatePath) override;
  bool SetField(const std::string& name, const std::string& value) override;
  // Writes the filled document to a temporary .rtf file and opens it.
  bool Make() override;

  // The filled template.
  std::string Fill() const;

 private:
  std::string m_template;
  bool m_opened = false;
  std::map<std::string, std::string> m_fields;
};
