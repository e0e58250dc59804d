#pragma once

#include <string>

#include "docgen/export.h"

// The output object into which a printout writes the positions of a form, one
// sheet at a time: Open, then SetField and the like, Clear before the next sheet,
// Make to produce the sheet. The program derives its own outputs from it too.
class QUORIN_API CMakeSth {
 public:
  explicit CMakeSth(const std::string& name = {});
  virtual ~CMakeSth();
  CMakeSth(const CMakeSth&) = delete;
  CMakeSth& operator=(const CMakeSth&) = delete;

  // Prepares the output (text: a form or template, empty for the one given at
  // construction); false when it cannot, after the library told the user.
  virtual bool Open(const std::string& text);
  // A field (or position number as text) and its value.
  virtual bool SetField(const std::string& name, const std::string& value);
  // SetField(name, "%02d-%04d" of month and year).
  virtual bool SetMonthField(const std::string& name, int month, int year);
  // A group of boxes: the first character is ignored, every further character
  // other than '0' ticks the box of its place (from 1), as in "010".
  virtual bool SetCheckField(const std::string& name, const std::string& checks);
  // Starts the next sheet or copy.
  virtual void Clear();
  // Produces the output of the values set so far and shows it.
  virtual bool Make();
  // What the output is, shown beside its title ("lista pozycji" ...).
  virtual std::string GetDescription() const;
  virtual std::string GetTemplateKind() const;

  // The file produced last (empty until Make produced one).
  const std::string& GetPath() const { return m_path; }
  // The text the output was constructed with.
  const std::string& GetName() const { return m_name; }

 protected:
  std::string m_path;
  std::string m_name;
};
