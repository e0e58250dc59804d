// The upgrade step of generation 16: the e-declaration registers made anew in
// firm and owner files and filled from the legacy register files of the firm,
// its employees and the owner; the firm's income-tax form list; the ends of
// amortisation stored as 2050 computed again (the schema changes are declared
// in database/upgrade/schema16.cpp).
#include <cstdio>
#include <cstring>
#include <map>

#include "base/app/appfiles.h"
#include "base/dates/date.h"
#include "base/files/filefolders.h"
#include "base/msgbox/msgbox.h"
#include "base/text/ansi.h"
#include "database/fields/fieldhelpers.h"
#include "database/legacy/recordfile.h"
#include "database/restructure/employeefolders.h"
#include "upgrade/steps/amortend.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

constexpr std::size_t kRecordBuffer = 65536;
constexpr std::size_t kTextArea = 91;  // where the variable texts begin

AmortisationEnd& EndComputation() {
  static AmortisationEnd end;
  return end;
}

std::string DatabaseFileName(schema::DbKind kind, bool isTemplate, long id) {
  const bool firm = kind == schema::DbKind::Firm;
  if (isTemplate) return firm ? "FRM.MDB" : "WSL.MDB";
  char name[32];
  std::snprintf(name, sizeof name, firm ? "FRM%04ld.MDB" : "WSL%04ld.MDB", id);
  return name;
}

// Tells why the file cannot be converted; it rolls back and stays as it was.
[[noreturn]] void RefuseFile(const std::string& file, const std::string& why) {
  MsgBox("Nie można zmodyfikować bazy danych " + file + ": " + why +
             "\nBaza danych nie została zmieniona.",
         MB_OK | MB_ICONSTOP);
  throw ToldStepFailure{};
}

// One legacy register record: its fixed part and the texts placed after it
// (positions count from the variable area; texts are zero-ended Windows-1250).
class LegacyDeclaration {
 public:
  LegacyDeclaration(const unsigned char* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

  bool Whole() const { return length_ > kTextArea; }
  template <typename T>
  T At(std::size_t offset) const {
    T value{};
    std::memcpy(&value, bytes_ + offset, sizeof value);
    return value;
  }
  // The bytes of the zero-ended text of a fixed field of the given width.
  std::string_view Field(std::size_t offset, std::size_t width) const {
    const auto* from = reinterpret_cast<const char*>(bytes_ + offset);
    return std::string_view(from, strnlen(from, width));
  }
  bool Holds(std::size_t position) const { return kTextArea + position < length_; }
  std::uint8_t ByteAt(std::size_t position) const { return bytes_[kTextArea + position]; }
  // The bytes of the text at a position; false when it runs past the record.
  bool Raw(std::size_t position, std::string_view& out) const {
    if (!Holds(position)) return false;
    const auto* from = reinterpret_cast<const char*>(bytes_ + kTextArea + position);
    const std::size_t room = length_ - kTextArea - position;
    out = std::string_view(from, strnlen(from, room));
    return out.size() < room;
  }

 private:
  const unsigned char* bytes_;
  std::size_t length_;
};

// Sets a text field; false when the text is longer than the field.
bool SetText(dao::CdbRecordset& rs, const char* field, std::string_view raw, std::size_t width) {
  if (width != 0 && raw.size() > width) return false;  // one byte a character
  SetFieldString(rs, field, AnsiToUtf8(raw));
  return true;
}

// One register row from one legacy record (the recordset adding it); false
// when the record's positions or texts do not fit.
bool FillEdeclarationRow(dao::CdbRecordset& rs, const LegacyDeclaration& r, const std::string& sub) {
  if (!r.Whole()) return false;
  const std::uint16_t note = r.At<std::uint16_t>(85);
  const std::uint16_t info = r.At<std::uint16_t>(87);
  const std::uint16_t receipt = r.At<std::uint16_t>(89);
  const std::int16_t status = r.At<std::int16_t>(16);
  std::string_view doc;
  if (!r.Raw(0, doc)) return false;
  std::uint8_t completeness = 0;
  if (info != 0) {
    if (!r.Holds(info - 1u)) return false;
    completeness = r.ByteAt(info - 1u);
  }
  SetFieldString(rs, "sub", sub);
  SetFieldShort(rs, "month", r.At<std::uint16_t>(4));
  const std::string_view symbol = r.Field(6, 9);
  if (!SetText(rs, "symbol", symbol, 8) || !SetText(rs, "name", symbol, 12)) return false;
  SetFieldByte(rs, "korekta", r.At<std::uint8_t>(15) != 0 ? 1 : 0);
  SetFieldInt16(rs, "status", status);
  if (!SetText(rs, "ref", r.Field(22, 33), 32)) return false;
  SetFieldByte(rs, "auth", r.At<std::uint8_t>(59));
  WriteFieldBool(rs, "complete", info != 0 && completeness > 1);
  const std::int64_t changed = r.At<std::int32_t>(0);
  const std::int64_t sent = r.At<std::int32_t>(18);
  WriteFieldTime(rs, "time_chgd", &changed);
  WriteFieldTime(rs, "time_sent", &sent);
  SetFieldLong(rs, "date_filled", r.At<std::int32_t>(55));
  // The office, countries and person follow the document unless the
  // information (with its completeness mark) does.
  static constexpr struct {
    const char* field;
    std::size_t width;
  } kParty[] = {{"US", 40}, {"kraj1", 24}, {"kraj2", 24}, {"first_name", 15}, {"last_name", 30}, {"phone", 12}};
  const std::size_t infoStart = info != 0 && completeness != 0 ? info - 1u : info;
  const bool party = info != 0 && infoStart != doc.size() + 1;
  std::size_t at = doc.size() + 1;
  for (const auto& p : kParty) {
    std::string_view text;
    if (party) {
      if (!r.Raw(at, text)) return false;
      at += text.size() + 1;
    }
    if (!SetText(rs, p.field, text, p.width)) return false;
  }
  if (!doc.empty()) SetText(rs, "doc", doc, 0);
  std::string_view text;
  if (receipt != 0) {
    if (!r.Raw(receipt, text)) return false;
    if (!text.empty()) SetText(rs, "UPO", text, 0);
  }
  if (note != 0 && info != 0 && completeness != 0) {
    if (!r.Raw(note, text)) return false;
    if (!text.empty()) SetText(rs, "note", text, 0);
  }
  if (status >= 100 && info != 0) {
    if (!r.Raw(info, text)) return false;
    if (!text.empty()) SetText(rs, "info", text, 0);
  }
  return true;
}

// The records of one legacy register file into its table, in the file's
// order; a missing file gives none. A record that does not fit stops the
// file's conversion with its number.
void ImportRegisterFile(dao::CdbDatabase& db, const std::string& folder, const char* table,
                        const std::string& sub, const std::string& file) {
  const std::string path = FindFileNoCase(folder, std::string(table) + ".tsu");
  if (!PathExists(path)) return;
  RecordFile legacy;
  legacy.Open(path, kRecReadOnly);
  std::vector<unsigned char> buffer(kRecordBuffer);
  legacy.Bind(buffer.data(), static_cast<std::int32_t>(buffer.size()));
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  int number = 0;
  for (bool more = legacy.StepFirst(); more; more = legacy.StepNext()) {
    ++number;
    const auto length = static_cast<std::size_t>(legacy.LastLength());
    rs.AddNew();
    if (!FillEdeclarationRow(rs, LegacyDeclaration(buffer.data(), length), sub)) {
      rs.CancelUpdate();
      RefuseFile(file, "zapis nr " + std::to_string(number) + " pliku " + path + " jest uszkodzony.");
    }
    rs.Update();
  }
  legacy.Close();
}

void ImportRegisters(dao::CdbDatabase& db, const std::string& folder, const std::string& sub,
                     const std::string& file) {
  for (const char* table : {"edeklar", "edektest"}) ImportRegisterFile(db, folder, table, sub, file);
}

// The assets whose end of amortisation is stored as 2050 get the end of
// their schedule.
void RecomputeAmortisationEnds(dao::CdbDatabase& db, const std::string& file) {
  dao::CdbRecordset rs = db.OpenRecordset("Srodek", dao::dbOpenTable);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    CDate end;
    GetDateField(rs, "data_konc", end);
    if (PackedYear(end.ToPacked()) != 2050) continue;
    AmortisedAsset a;
    ReadFieldAsLong(rs, "ID", &a.id);
    ReadFieldString(rs, "okreslenie", &a.description);
    if (!EndComputation())
      RefuseFile(file, "nie można obliczyć końca amortyzacji środka trwałego \"" + a.description +
                           "\" (ID " + std::to_string(a.id) +
                           "), bo program nie ma modułu środków trwałych.");
    CDate date;
    GetDateField(rs, "data_przyj", date);
    a.accepted = date.ToPacked();
    GetAmountField(rs, "wart_pocz", a.initialValue);
    GetAmountField(rs, "grant", a.grant);
    std::uint8_t flag = 0;
    ReadFieldBool(rs, "grant_rel", &flag);
    a.grantIsPercent = flag != 0;
    GetAmountField(rs, "prev_odpis", a.priorWriteOffs);
    ReadFieldBool(rs, "degres", &flag);
    a.degressive = flag != 0;
    std::int16_t liquidation = 0;
    ReadFieldAsShort(rs, "likwid", &liquidation);
    if (liquidation != 0) {
      GetDateField(rs, "data_likwid", date);
      a.liquidated = date.ToPacked();
    }
    GetAmountField(rs, "wart_zakt_0", a.updatedValue1997);
    GetAmountField(rs, "odpisy_zakt_0", a.writeOffsBefore1997);
    const CDate computed(EndComputation()(db, a));
    rs.Edit();
    WriteFieldDate(rs, "data_konc", &computed);
    rs.Update();
  }
}

// The firm's income-tax form list: none for a firm keeping the book, else one
// entry of the lump sum from the first year.
void WritePitFormList(const std::string& firmFolder, bool book) {
  const std::string path = FindFileNoCase(firmFolder, "Prds_PIT");
  if (book) {
    RemoveStepFile(path);
  } else {
    WriteStepFile(path, std::string(2, '\0'));
  }
}

}  // namespace

void SetAmortisationEnd(AmortisationEnd end) { EndComputation() = std::move(end); }
const AmortisationEnd& GetAmortisationEnd() { return EndComputation(); }

bool UpgradeGen16(const std::string& folder) {
  std::map<long, bool> books;
  const RowConversion firms = [&](dao::CdbDatabase& db, bool isTemplate, long id) {
    const std::string file = DatabaseFileName(schema::DbKind::Firm, isTemplate, id);
    RecomputeAmortisationEnds(db, file);
    if (isTemplate) return;
    const std::string firmFolder = FirmFolderOf(folder, id);
    WritePitFormList(firmFolder, books[id]);
    ImportRegisters(db, firmFolder, "", file);
    for (const auto& employee : EmployeeKeyFolders(FindFileNoCase(firmFolder, "EMPLOYEE")))
      ImportRegisters(db, employee.string(), employee.filename().string(), file);
  };
  const RowConversion owners = [&](dao::CdbDatabase& db, bool isTemplate, long id) {
    if (isTemplate) return;
    ImportRegisters(db, FindFileNoCase(FindFileNoCase(folder, "PERSON"), std::to_string(id)), "",
                    DatabaseFileName(schema::DbKind::Owner, false, id));
  };
  StepPlan plan{16,
                nullptr,
                [&](UpgradeStepFrame&, dao::CdbDatabase& main) {
                  dao::CdbRecordset rs = main.OpenRecordset("Firma", dao::dbOpenTable, dao::dbReadOnly);
                  for (; !rs.GetEOF(); rs.MoveNext()) {
                    std::int32_t id = 0;
                    std::uint8_t book = 0;
                    ReadFieldAsLong(rs, "ID", &id);
                    ReadFieldBool(rs, "KSIEGA", &book);
                    books[id] = book != 0;
                  }
                },
                {{schema::DbKind::Firm, kAboveExpected, firms, "Niedopuszczalna wersja bazy danych firmy"},
                 {schema::DbKind::Owner, kAboveExpected, owners, nullptr, true}},
                true};
  plan.wrongVersion = UpgradeStepFrame::WrongVersion::Report;
  return RunStep(folder, plan);
}
