/*
 * Composes the job-log lines for rows and objects an import leaves out, and keeps their count. One
 * process-wide scope record holds the archive's name, the unpacked folder and the count; an
 * UnreadScope fills it and clears it again. A report raises the count first, then joins the place,
 * the column and the value into one text and logs it. Skipping the row itself is left to the
 * caller.
 */
#include "exchange/kdx/unread.h"

#include "base/text/outsidevalue.h"
#include "documents/shared/joblog.h"
#include "platform/win/codepage.h"

namespace kdx {

namespace {

struct Scope {
  std::string archive;
  std::string root;
  int lines = 0;
};

Scope& Current() {
  static Scope scope;
  return scope;
}

// The root is cut off just where a '/' follows it: with root "C:/t/a" the path "C:/t/a/b/1/x.tsv"
// gives "b/1/x.tsv", while "C:/t/ab/x.tsv" stays whole. A root that itself ends in '/' would match
// nothing.
std::string Relative(const std::string& path) {
  const std::string& root = Current().root;
  if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
      path[root.size()] == '/')
    return path.substr(root.size() + 1);
  return path;
}

std::string ColumnText(const UnreadField& field, std::string_view name) {
  std::string text = "kolumna " + std::to_string(field.column + 1);
  if (!name.empty()) text += " (" + std::string(name) + ")";
  return text;
}

// The value as the user reads it (the file's code page, or UTF-8 where a
// column holds it).
std::string Shown(const std::string& value) { return platform::win::Utf8OrWindows1250(value); }

void Report(std::string_view lead, const std::string& place, const UnreadField& field,
            std::string_view more) {
  std::string text(lead);
  text += DescribeUnreadValue(place, Shown(field.value), ReadAnswer::NotRead(field.reason));
  text += more;
  // The text goes in as an argument, not as the format, because a value from the archive may hold
  // a '%'.
  JobLogProblem("%s", text.c_str());
}

std::string ExtraFieldsText(const TsvFields& fields) {
  // With 35 columns declared and 2 fields too many this tells "pól 37, tabela ma ich 35".
  return ArchivePlace(fields.file(), fields.line()) + " – pól " +
         std::to_string(fields.count() + fields.extra()) + ", tabela ma ich " +
         std::to_string(fields.count());
}

}  // namespace

UnreadScope::UnreadScope(std::string archiveName, std::string unpackedRoot) {
  Current() = Scope{std::move(archiveName), std::move(unpackedRoot), 0};
}

// The count goes with the scope, so UnreadLineCount has to be asked before the scope ends. An
// outer scope would not come back: scopes do not nest.
UnreadScope::~UnreadScope() { Current() = Scope{}; }

std::string ArchivePlace(const std::string& path, int line) {
  std::string place;
  if (!Current().archive.empty()) place = "archiwum " + Current().archive + ", ";
  place += "plik " + Relative(path);
  if (line > 0) place += ", wiersz " + std::to_string(line);
  return place;
}

void ReportUnreadField(const UnreadField& field, std::string_view columnName,
                       std::string_view more) {
  ++Current().lines;
  Report("Pominięto wiersz, bo nie odczytano wartości: ",
         ArchivePlace(field.file, field.line) + ", " + ColumnText(field, columnName), field, more);
}

void ReportUnreadObject(std::string_view lead, const UnreadField& field,
                        std::string_view columnName) {
  ++Current().lines;
  std::string text(lead);
  text += ", bo nie odczytano wartości: ";
  Report(text, ArchivePlace(field.file, field.line) + ", " + ColumnText(field, columnName), field,
         {});
}

void ReportExtraFields(const TsvFields& fields, std::string_view more) {
  ++Current().lines;
  std::string text =
      "Pominięto wiersz, bo ma więcej pól niż jego tabela: " + ExtraFieldsText(fields);
  text += more;
  JobLogProblem("%s", text.c_str());
}

void ReportOverfullObject(std::string_view lead, const TsvFields& fields) {
  ++Current().lines;
  std::string text(lead);
  text += ", bo jego wiersz ma więcej pól niż tabela: " + ExtraFieldsText(fields);
  JobLogProblem("%s", text.c_str());
}

int UnreadLineCount() { return Current().lines; }

}  // namespace kdx
