// The upgrade steps of generations 17 to 22: documents' comment and contract
// number, invoices' recipient and exemption fields, the e-declaration
// register's date ranges and statuses, and the invoice and contractor
// comments turned into notes (the schema changes are declared in
// database/upgrade/schema17to22.cpp).
#include <map>
#include <string_view>

#include "base/dates/date.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

constexpr auto kReport = UpgradeStepFrame::WrongVersion::Report;

std::string FieldText(dao::CdbRecordset& rs, const char* field) {
  std::string text;
  ReadFieldString(rs, field, &text);
  return text;
}

// The first, a line feed when both are there, the second.
std::string JoinedByLineFeed(const std::string& first, const std::string& second) {
  return first + (!first.empty() && !second.empty() ? "\n" : "") + second;
}

// The contractors' two invoice comments become one note (the fields go after
// the conversion, as declared).
void ConvertContractorNotes(dao::CdbDatabase& db) {
  dao::CdbTableDef table = db.TableDefs["Kontrahent"];
  if (!FieldExists(table, "InvComment1")) return;
  dao::CdbRecordset rs = db.OpenRecordset("Kontrahent", dao::dbOpenTable);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::string first = FieldText(rs, "InvComment1");
    const std::string second = FieldText(rs, "InvComment2");
    if (first.empty() && second.empty()) continue;
    rs.Edit();
    SetFieldString(rs, "InvNote", JoinedByLineFeed(first, second));
    rs.Update();
  }
}

// A register row's month becomes the range of its period (the year of the
// yearly returns), its status code gains the thousands of the later codes.
void ConvertRegisterRows(dao::CdbDatabase& db, const char* table) {
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::uint16_t month = 0;
    ReadFieldUShort(rs, "month", &month);
    const std::string symbol = FieldText(rs, "symbol");
    std::int16_t status = 0;
    ReadFieldShort(rs, "status", &status);
    std::int32_t from = 0;
    std::int32_t thru = 0;
    if (month != 0) {
      const int year = month / 12;
      const bool yearly = symbol == "PIT-28" || symbol == "PIT-36" || symbol == "PIT-36L";
      from = static_cast<std::int32_t>(MakePackedDate(year, yearly ? 1 : month % 12 + 1, 1));
      thru = static_cast<std::int32_t>(EndOfMonthDate(month).ToPacked());
    }
    rs.Edit();
    SetFieldLong(rs, "thru_date", thru);
    SetFieldLong(rs, "from_date", from);
    SetFieldInt16(rs, "status", static_cast<std::int16_t>(status / 100 * 1000 + status));
    WriteFieldBool(rs, "type", false);
    rs.Update();
  }
}

// One invoice of 2017 as the note statements read it.
struct InvoiceComments {
  bool typed = false;  // Type not null
  std::int16_t type = 0;
  bool hasSpare2 = false;
  std::int16_t spare2 = 0;
  bool firstNull = true;
  bool secondNull = true;
  std::string first;
  std::string second;
};

// Byte by byte, not in the Polish order.
bool AfterZ(const std::string& text) { return std::string_view(text) > std::string_view("Z"); }

// The comments found on more than two invoices of 2017 become optional notes
// of the invoice form: category "a" for sales, "c" for other kinds.
void GatherRepeatedComments(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
  std::vector<InvoiceComments> invoices;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::int16_t year = 0;
    ReadFieldShort(rs, "Year", &year);
    if (year != 2017) continue;
    InvoiceComments c;
    const dao::Variant type = rs.GetField("Type");
    const dao::Variant spare2 = rs.GetField("spare2");
    c.typed = !type.IsNull();
    c.type = ShortFromVariant(type);
    c.hasSpare2 = !spare2.IsNull();
    c.spare2 = ShortFromVariant(spare2);
    c.firstNull = rs.GetField("Comment1").IsNull();
    c.secondNull = rs.GetField("Comment2").IsNull();
    c.first = FieldText(rs, "Comment1");
    c.second = FieldText(rs, "Comment2");
    invoices.push_back(std::move(c));
  }
  std::vector<std::pair<const char*, std::map<std::string, int>>> groups(4);
  for (const InvoiceComments& c : invoices) {
    if (!c.typed) continue;
    const bool sale = c.type >= 0 && c.type <= 1;
    // Null spare2 makes both tests of its remainder false.
    const bool marked = c.hasSpare2 && c.spare2 % 16 >= 8;
    const bool unmarked = c.hasSpare2 && c.spare2 % 16 < 8;
    if (sale && !c.first.empty() && (marked || c.secondNull || !AfterZ(c.second)))
      ++groups[0].second[c.first];
    if (sale && unmarked && !c.second.empty() && (c.firstNull || !AfterZ(c.second)))
      ++groups[1].second[c.second];
    if (sale && unmarked && !c.first.empty() && !c.second.empty() && AfterZ(c.second))
      ++groups[2].second[c.first + "\n" + c.second];
    if (c.type > 1 && !c.second.empty()) ++groups[3].second[c.second];
  }
  groups[0].first = groups[1].first = groups[2].first = "a";
  groups[3].first = "c";
  dao::CdbRecordset notes = db.OpenRecordset("InvNotes", dao::dbOpenTable);
  for (const auto& [category, texts] : groups) {
    for (const auto& [text, count] : texts) {
      if (count <= 2) continue;
      notes.AddNew();
      SetFieldString(notes, "cat", category);
      WriteFieldBool(notes, "optional", true);
      SetFieldString(notes, "note1", text);
      notes.Update();
    }
  }
}

// Each invoice's comments go into the fields that took their roles: the
// reason and note of a correction or other kind, the purchase document and
// note of an invoice marked so, else one note.
void MoveInvoiceComments(dao::CdbDatabase& db) {
  constexpr std::size_t kPurchaseDocWidth = 35;
  dao::CdbRecordset rs = db.OpenRecordset("Invoice", dao::dbOpenTable);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::string first = FieldText(rs, "Comment1");
    const std::string second = FieldText(rs, "Comment2");
    if (first.empty() && second.empty()) continue;
    std::int16_t type = 0;
    std::int16_t spare2 = 0;
    ReadFieldShort(rs, "Type", &type);
    ReadFieldShort(rs, "spare2", &spare2);
    rs.Edit();
    if (type >= 2) {
      SetFieldString(rs, "reason", first);
      SetFieldString(rs, "note1", second);
    } else if ((spare2 & 8) != 0 && ToCodePoints(second).size() <= kPurchaseDocWidth) {
      SetFieldString(rs, "dok_nab", second);
      SetFieldString(rs, "note1", first);
    } else {
      // A purchase document too long for its field stays whole in the note.
      SetFieldString(rs, "note1", JoinedByLineFeed(first, second));
    }
    rs.Update();
  }
}

void ConvertInvoiceComments(dao::CdbDatabase& db) {
  ConvertContractorNotes(db);
  dao::CdbTableDef invoice = db.TableDefs["Invoice"];
  if (!FieldExists(invoice, "Comment1")) return;
  GatherRepeatedComments(db);
  MoveInvoiceComments(db);
}

}  // namespace

bool UpgradeGen17(const std::string& folder) {
  StepPlan plan{17, nullptr, {}, {{schema::DbKind::Firm}}, true};
  plan.wrongVersion = kReport;
  return RunStep(folder, plan);
}

bool UpgradeGen18(const std::string& folder) {
  const RowConversion convert = [](dao::CdbDatabase& db, bool isTemplate, long) {
    if (isTemplate) return;
    for (const char* table : {"edeklar", "edektest"}) ConvertRegisterRows(db, table);
  };
  StepPlan plan{18,
                nullptr,
                {},
                {{schema::DbKind::Firm, kAboveExpected, convert,
                  "Niedopuszczalna wersja bazy danych firmy"},
                 {schema::DbKind::Owner, kAboveExpected, convert,
                  "Niedopuszczalna wersja bazy danych właściciela", true}},
                false};
  plan.wrongVersion = kReport;
  return RunStep(folder, plan);
}

bool UpgradeGen19(const std::string& folder) {
  return RunStep(folder, {19, nullptr, {}, {{schema::DbKind::Firm}}, true});
}

bool UpgradeGen20(const std::string& folder) {
  return RunStep(folder, {20, nullptr, {}, {{schema::DbKind::Firm}}, true});
}

bool UpgradeGen21(const std::string& folder) {
  return RunStep(folder,
                 {21,
                  nullptr,
                  {},
                  {{schema::DbKind::Firm, kAtOrAboveTarget,
                    [](dao::CdbDatabase& db, bool, long) {
                      for (const std::string table : {"edeklar", "edektest"}) {
                        db.Execute("UPDATE " + table +
                                   " SET status = 3100 WHERE type = 1 AND status = 1100");
                        db.Execute("UPDATE " + table +
                                   " SET status = 3000 WHERE type = 1 AND ref IS NOT NULL AND "
                                   "ref <> '' AND status = 0");
                      }
                    }}},
                  true});
}

bool UpgradeGen22(const std::string& folder) {
  return RunStep(folder, {22,
                          kMainDatabaseText,
                          [](UpgradeStepFrame&, dao::CdbDatabase& main) { ConvertContractorNotes(main); },
                          {{schema::DbKind::Firm, kAtOrAboveTarget,
                            [](dao::CdbDatabase& db, bool, long) { ConvertInvoiceComments(db); }}},
                          true});
}
