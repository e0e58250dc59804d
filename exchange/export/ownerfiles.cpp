#include "exchange/export/ownerfiles.h"

#include "database/fields/fieldhelpers.h"
#include "documents/shared/sharedrecords.h"
#include "ownertax/spouse.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

// The months of active1 .. active12 (or 2 .. 13) as bits, the first one bit 0.
std::uint32_t ActiveMonths(dao::CdbRecordset& rs, int first) {
  std::uint32_t bits = 0;
  for (int m = 0; m < 12; ++m)
    if (BoolFromVariant(rs.FieldValue("active" + std::to_string(first + m)))) bits |= 1u << m;
  return bits;
}

void PutAmounts(dao::CdbRecordset& rs, TsvLine& line, const std::string& prefix, int from, int to) {
  for (int n = from; n <= to; ++n) line.Amount(GetAmountFieldValue(rs, prefix + std::to_string(n)));
}

}  // namespace

const ExportTableLayout& LumpSumHealthLayout() {
  static const ExportTableLayout layout =
      LineLayout("zdr_ppe.tsv", "zdr_ppe", "yr", [](dao::CdbRecordset& rs, TsvLine& line) {
        line.Number(GetShortFieldValue(rs, "yr"))
            .Flag(BoolFromVariant(rs.FieldValue("prev")))
            .Hex(ActiveMonths(rs, 1));
        for (const char* p : {"income", "basis", "contrib"}) PutAmounts(rs, line, p, 0, 12);
        for (const char* f : {"due", "a_net", "a_basis", "a_contrib"})
          line.Amount(GetAmountFieldValue(rs, f));
        line.Flag(BoolFromVariant(rs.FieldValue("sw2022")));
      });
  return layout;
}

const ExportTableLayout& ScaleHealthLayout() {
  static const ExportTableLayout layout =
      LineLayout("zdr_pit.tsv", "zdr_pit", "yr", [](dao::CdbRecordset& rs, TsvLine& line) {
        // Bit 0 linear, bit 1 set when December's differs.
        const bool linear = BoolFromVariant(rs.FieldValue("linear"));
        const bool linear13 = BoolFromVariant(rs.FieldValue("linear13"));
        line.Number(GetShortFieldValue(rs, "yr"))
            .Integer((linear ? 1 : 0) + (linear13 != linear ? 2 : 0))
            .Hex(ActiveMonths(rs, 2));
        for (const char* p : {"income", "adj", "soc", "net", "basis", "contrib"})
          PutAmounts(rs, line, p, 2, 13);
        for (const char* f : {"a_income", "a_adj", "a_soc", "a_net", "a_basis", "a_contrib"})
          line.Amount(GetAmountFieldValue(rs, f));
        line.Flag(BoolFromVariant(rs.FieldValue("sw2022")));
      });
  return layout;
}

void ExportSpouses(dao::CdbDatabase& ownerDb, const std::string& folder) {
  dao::CdbRecordset rs = ownerDb.OpenRecordset("spouse", dao::dbOpenTable);
  rs.SetIndex("from_year");
  LazyTsvFile file(platform::win::JoinPath(folder, "spouse.tsv"));
  // A run of unchanged years once, under its first; an empty first row not.
  SpouseRecord last;
  if (rs.GetRecordCount() > 0) rs.MoveFirst();
  for (; !rs.GetEOF(); rs.MoveNext()) {
    SpouseRecord s;
    s.ReadFromRecordset(rs);
    if (s == last) continue;
    TsvLine line;
    line.Number(GetShortFieldValue(rs, "from_year"))
        .Text(s.nip)
        .Text(s.lastName)
        .Text(s.firstName)
        .Text(s.pesel)
        .Date(s.birthDate);
    for (const std::string* text :
         {&s.taxOffice, &s.countryCode, &s.country, &s.voivodeship, &s.county, &s.commune, &s.town,
          &s.street, &s.house, &s.flat, &s.postalCode, &s.postOffice})
      line.Text(*text);
    file.Write(line);
    last = s;
  }
  rs.Close();
  file.Close();
}

const std::vector<ExportColumn>& ZusSettingsColumns() {
  static const std::vector<ExportColumn> columns = {{"from_date", K::Date}, {"emeryt", K::Amount},
                                                    {"chorob", K::Amount},  {"zdrow", K::Amount},
                                                    {"sw", K::Number},      {"krotnosc", K::Number},
                                                    {"no_fp", K::Flag},     {"no_zdrow", K::Flag}};
  return columns;
}

const std::vector<ExportColumn>& ZusFreePeriodColumns() {
  static const std::vector<ExportColumn> columns = {
      {"from_date", K::Date}, {"thru_date", K::Date}, {"typ", K::Text}, {"comment", K::Text}};
  return columns;
}

const std::vector<ExportColumn>& CooperatingPersonColumns() {
  static const std::vector<ExportColumn> columns = [] {
    std::vector<ExportColumn> c = {{"id", K::Number},
                                   {"nazwisko", K::Text},
                                   {"imie1", K::Text},
                                   {"imie2", K::Text},
                                   {"data_urodz", K::Date}};
    for (const char* f : {"NIP", "PESEL", "kod_kraju", "kraj", "woj", "powiat", "gmina", "ulica",
                          "nr_domu", "nr_lokalu", "miejscowosc", "kod_poczt", "poczta", "skr_poczt",
                          "tel", "fax", "email", "tytul_ub"})
      c.push_back({f, K::Text});
    for (const char* f : {"emeryt", "rent", "chorob", "wypad"}) c.push_back({f, K::Flag});
    c.insert(c.end(), {{"data_spol", K::Date}, {"pref", K::Flag}, {"notes", K::Memo}});
    return c;
  }();
  return columns;
}

bool WriteZusRows(dao::CdbDatabase& db, const std::string& table,
                  const std::vector<ExportColumn>& columns, std::int32_t personId, bool writeId,
                  LazyTsvFile& file) {
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  rs.Seek(">=", {dao::Variant::Long(personId)});
  bool written = false;
  for (bool found = !rs.GetNoMatch(); found && !rs.GetEOF(); rs.MoveNext()) {
    if (GetLongFieldValue(rs, "parent_id") != personId) break;
    TsvLine line;
    line.Integer(writeId ? personId : 0);
    PutColumns(rs, line, columns);
    file.Write(line);
    written = true;
  }
  rs.Close();
  return written;
}

void ExportCooperatingPersons(dao::CdbDatabase& mainDb, dao::CdbDatabase& ownerDb,
                              std::int32_t ownerId, const std::string& folder) {
  // Made at their first row: a file no one wrote into is not left behind.
  LazyTsvFile pu(platform::win::JoinPath(folder, "pu.tsv"));
  LazyTsvFile obs(platform::win::JoinPath(folder, "obs.tsv"));
  LazyTsvFile aso(platform::win::JoinPath(folder, "aso25.tsv"));
  WriteZusRows(mainDb, "pu", ZusSettingsColumns(), ownerId, false, pu);
  WriteZusRows(mainDb, "obs", ZusFreePeriodColumns(), ownerId, false, obs);
  dao::CdbRecordset rs = ownerDb.OpenRecordset("aso", dao::dbOpenTable);
  rs.SetIndex("id");
  if (rs.GetRecordCount() > 0) rs.MoveFirst();
  for (; !rs.GetEOF(); rs.MoveNext()) {
    TsvLine line;
    PutColumns(rs, line, CooperatingPersonColumns());
    // The end of a cooperation only where there is one: an older reader
    // refuses such a line (a field more than it knows) rather than settle
    // her past it.
    if (!DateFromVariant(rs.FieldValue("data_konc")).IsNull()) line.Date(FieldDate(rs, "data_konc"));
    aso.Write(line);
    const std::int32_t person = GetLongFieldValue(rs, "id");
    WriteZusRows(ownerDb, "pu", ZusSettingsColumns(), person, true, pu);
    WriteZusRows(ownerDb, "obs", ZusFreePeriodColumns(), person, true, obs);
  }
  rs.Close();
  aso.Close();
  obs.Close();
  pu.Close();
}

}  // namespace kdx
