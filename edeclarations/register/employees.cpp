/*
 * Reads the employee table row by row into entries with shortened texts, either as stored or kept
 * in person order while loading. For the sorted case each entry gets a fixed-size byte record,
 * since the shared comparison works on such records and not on strings.
 */
#include "edeclarations/register/employees.h"

#include <algorithm>
#include <cstring>

#include "base/lists/personrecords.h"
#include "base/text/ansi.h"
#include "database/fields/fieldhelpers.h"
#include "edeclarations/register/edekregister.h"
#include "platform/dao/dao.h"

namespace {

struct PersonRecord {
  unsigned char bytes[kPersonRecordSize] = {};
};

void PutField(unsigned char* at, std::size_t size, const std::string& text) {
  // The record starts zeroed and at most size - 1 bytes are copied, so a zero byte ends the field
  // even when the text is cut.
  const std::string ansi = Utf8ToAnsi(text);
  std::memcpy(at, ansi.data(), std::min(ansi.size(), size - 1));
}

PersonRecord RecordOf(const EmployeeEntry& e) {
  PersonRecord r;
  PutField(r.bytes, kPersonSurnameSize, e.surname);
  PutField(r.bytes + kPersonFirstNameOffset, kPersonFirstNameSize, e.firstName);
  PutField(r.bytes + kPersonThirdOffset, kPersonRecordSize - kPersonThirdOffset, e.pesel);
  return r;
}

std::string Field(platform::dao::CdbRecordset& rs, const char* name, std::size_t chars) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return CutToChars(text, chars);
}

}  // namespace

std::vector<EmployeeEntry> LoadEmployees(platform::dao::CdbDatabase& db, bool sorted) {
  std::vector<EmployeeEntry> out;
  std::vector<PersonRecord> records;
  platform::dao::CdbRecordset ee =
      db.OpenRecordset("ee", platform::dao::dbOpenTable, platform::dao::dbReadOnly);
  for (; !ee.GetEOF(); ee.MoveNext()) {
    EmployeeEntry e;
    ReadFieldAsLong(ee, "id", &e.id);
    e.surname = Field(ee, "nazwisko", 30);
    e.firstName = Field(ee, "imie1", 15);
    e.pesel = Field(ee, "PESEL", 11);
    if (!sorted) {
      out.push_back(std::move(e));
      continue;
    }
    // Before the first that does not sort before it.
    const PersonRecord r = RecordOf(e);
    // The search stops at the first record not below the new one, so of two employees comparing
    // equal the later read stands first.
    std::size_t at = 0;
    while (at < records.size() && ComparePersonRecords(records[at].bytes, r.bytes) < 0) ++at;
    // Both vectors take the insert at the same index; records[i] must go on describing out[i], or
    // later comparisons would place entries wrongly.
    records.insert(records.begin() + static_cast<long>(at), r);
    out.insert(out.begin() + static_cast<long>(at), std::move(e));
  }
  return out;
}
