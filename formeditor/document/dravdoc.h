#pragma once

#include <set>
#include <string>
#include <vector>

#include "docgen/forms/formfile.h"

// One open form file of the form editor: the form model of the document
// library, read and written in the form-file format, with the editor's marks
// (selected fields, the highlighted field) and the modified flag. Fields are
// known by their identifiers, which are unique in a form and never change in
// the editor.
class CDravDoc {
 public:
  // Form files larger than this are no form file: refused unread.
  static constexpr std::size_t kMaxFileSize = 1u << 20;

  // A new form: proportional at 12 points, only the format "normalny".
  CDravDoc();

  // Reads the file into this fresh document. Every faulty line gives one line
  // "(<n>) : błąd: <message>" in report. False when the file cannot be read
  // (missing, a folder, unreadable, over kMaxFileSize).
  bool Open(const std::string& path, std::vector<std::string>& report);
  // Writes the form to path (a temporary file renamed when whole, so a failed
  // save keeps the old file); every page holding fields gets its page line
  // first. On failure false with the message to show in error.
  bool Save(const std::string& path, std::string& error);

  const std::string& GetPathName() const { return path_; }
  void SetPathName(const std::string& path) { path_ = path; }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  FormFile form;

  std::vector<CField>& Fields() { return form.fields.Items(); }
  const std::vector<CField>& Fields() const { return form.fields.Items(); }
  // The field of that identifier, or none.
  CField* FindField(const std::string& identifier);
  // Takes the field out of the array and inserts it again by page, y and x;
  // its new index.
  int Resort(int index);
  // The highest page number of the form's pages and fields (0 without any).
  unsigned PageCount() const;
  // Adds the page entries (margins 0) of pages that hold fields but have none.
  void EnsurePageEntries();

  // Selection marks and the highlighted field (none: empty identifier).
  bool IsSelected(const CField& field) const { return selected_.count(field.identifier) != 0; }
  void SetSelected(const CField& field, bool selected);
  // Clears the marks of the fields of that page.
  void ClearSelection(unsigned page);
  CField* Highlighted();
  void SetHighlighted(const CField* field);

 private:
  std::string path_;
  bool modified_ = false;
  std::set<std::string> selected_;
  std::string highlighted_;
};
