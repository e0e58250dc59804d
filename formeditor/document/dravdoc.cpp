#include "formeditor/document/dravdoc.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

#include "base/files/fileerror.h"
#include "formeditor/document/formtext.h"
#include "platform/win/fileupdate.h"

CDravDoc::CDravDoc() {
  form.proportional = true;
  form.pointSize = 12;
}

bool CDravDoc::Open(const std::string& path, std::vector<std::string>& report) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) > kMaxFileSize)
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || bytes.size() > kMaxFileSize) return false;
  form = FormFile();
  selected_.clear();
  highlighted_.clear();
  for (const FormFileError& e : form.Read(bytes, FormReader::Editor)) {
    std::string line(1, '(');
    line += std::to_string(e.line);
    line += ") : błąd: ";
    line += e.text;
    report.push_back(std::move(line));
  }
  path_ = path;
  modified_ = false;
  return true;
}

bool CDravDoc::Save(const std::string& path, std::string& error) {
  EnsurePageEntries();
  const std::optional<std::string> bytes = form.Write();
  if (!bytes) {
    error = kLineTooLongMessage;
    return false;
  }
  if (!platform::win::WriteFileReplacing(path, *bytes)) {
    error = FormatFileExceptionText(FileError::FromErrno(errno, path));
    return false;
  }
  path_ = path;
  modified_ = false;
  return true;
}

CField* CDravDoc::FindField(const std::string& identifier) {
  const int i = form.fields.Find(identifier);
  return i < 0 ? nullptr : &Fields()[static_cast<std::size_t>(i)];
}

int CDravDoc::Resort(int index) {
  const CField field = Fields()[static_cast<std::size_t>(index)];
  form.fields.RemoveAt(index);
  return form.fields.AddSorted(field);
}

unsigned CDravDoc::PageCount() const {
  unsigned count = 0;
  for (const CFieldPage& p : form.pages.Items()) count = std::max(count, p.number);
  for (const CField& f : Fields()) count = std::max(count, f.page);
  return count;
}

void CDravDoc::EnsurePageEntries() {
  for (const CField& f : Fields()) {
    if (f.page != 0) form.pages.FindOrAdd(f.page);
  }
}

void CDravDoc::SetSelected(const CField& field, bool selected) {
  if (selected)
    selected_.insert(field.identifier);
  else
    selected_.erase(field.identifier);
}

void CDravDoc::ClearSelection(unsigned page) {
  for (const CField& f : Fields()) {
    if (f.page == page) selected_.erase(f.identifier);
  }
}

CField* CDravDoc::Highlighted() { return highlighted_.empty() ? nullptr : FindField(highlighted_); }

void CDravDoc::SetHighlighted(const CField* field) { highlighted_ = field ? field->identifier : std::string(); }
