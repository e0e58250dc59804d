/*
 * Writes an owner's health contributions, spouses and cooperating persons, with the settings and
 * free periods of the owner and of those persons. The two health tables are described by layouts
 * for the general table export; the other tables are walked here row by row. The column lists fix
 * the order of the fields, and the code filling a line must add its values in that same order. In
 * the health, settings, free period and person lists, a column without a field name is filled by
 * hand, so the lists are cut into slices around such columns.
 */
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
  // With first 1, active1 and active3 alone give 1 + 4 = 5. With first 2, active2 is bit 0 and
  // active13 is bit 11.
  std::uint32_t bits = 0;
  for (int m = 0; m < 12; ++m)
    if (BoolFromVariant(rs.FieldValue("active" + std::to_string(first + m)))) bits |= 1u << m;
  return bits;
}

// Amount columns prefix<from> to prefix<to>.
void AddAmounts(FileColumns& c, const std::string& prefix, int from, int to) {
  // Both ends are included: 0 to 12 makes thirteen columns, 2 to 13 makes twelve.
  for (int n = from; n <= to; ++n) c.push_back({prefix + std::to_string(n), K::Amount});
}

}  // namespace

// The month bits stand third. LumpSumHealthLayout cuts the list there by position, so a column
// added at the front means moving its cuts as well.
const FileColumns& LumpSumHealthColumns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"yr", K::Number, 0, 16}, {"prev", K::Flag}, {"", K::Hex}};
    // The months of one prefix are all listed before the next begins: income0 to income12, then
    // basis0 and so on.
    for (const char* p : {"income", "basis", "contrib"}) AddAmounts(c, p, 0, 12);
    for (const char* f : {"due", "a_net", "a_basis", "a_contrib"}) c.push_back({f, K::Amount});
    c.push_back({"sw2022", K::Flag});
    return c;
  }();
  return columns;
}

// The second and third columns are made from the linear and active fields. The numbered fields run
// from 2 to 13 here, which is why ScaleHealthLayout asks ActiveMonths to start at 2.
const FileColumns& ScaleHealthColumns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"yr", K::Number, 0, 16}, {"", K::Integer}, {"", K::Hex}};
    for (const char* p : {"income", "adj", "soc", "net", "basis", "contrib"}) AddAmounts(c, p, 2, 13);
    for (const char* f : {"a_income", "a_adj", "a_soc", "a_net", "a_basis", "a_contrib"})
      c.push_back({f, K::Amount});
    c.push_back({"sw2022", K::Flag});
    return c;
  }();
  return columns;
}

// The slices are copied into the lambda once, when the static layout is made. They skip index 2,
// which Hex fills between them; without that call the later values would land one column too
// early.
const ExportTableLayout& LumpSumHealthLayout() {
  const FileColumns& c = LumpSumHealthColumns();
  static const ExportTableLayout layout = DeclaredLayout(
      "zdr_ppe.tsv", "zdr_ppe", "yr", c,
      [first = FileColumns(c.begin(), c.begin() + 2), rest = FileColumns(c.begin() + 3, c.end())](
          dao::CdbRecordset& rs, TsvLine& line) {
        PutColumns(rs, line, first);
        line.Hex(ActiveMonths(rs, 1));
        PutColumns(rs, line, rest);
      });
  return layout;
}

const ExportTableLayout& ScaleHealthLayout() {
  const FileColumns& c = ScaleHealthColumns();
  static const ExportTableLayout layout =
      DeclaredLayout("zdr_pit.tsv", "zdr_pit", "yr", c,
                     [first = FileColumns(c.begin(), c.begin() + 1), rest = FileColumns(c.begin() + 3, c.end())](
                         dao::CdbRecordset& rs, TsvLine& line) {
                       const bool linear = BoolFromVariant(rs.FieldValue("linear"));
                       const bool linear13 = BoolFromVariant(rs.FieldValue("linear13"));
                       PutColumns(rs, line, first);
                       // Bit 0 is linear, while bit 1 tells that linear13 differs from it, not its
                       // value. Both set give 1, linear alone 3, linear13 alone 2, neither 0.
                       line.Integer((linear ? 1 : 0) + (linear13 != linear ? 2 : 0)).Hex(ActiveMonths(rs, 2));
                       PutColumns(rs, line, rest);
                     });
  return layout;
}

const RecordColumns<SpouseLine>& SpouseColumns() {
  using S = SpouseLine;
  static const RecordColumns<S> columns = [] {
    RecordColumns<S> c;
    c.Add({"from_year", K::Number}, &S::fromYear)
        .Add({"", K::Text, 15}, &S::nip)
        .Add({"", K::Text, 30}, &S::lastName)
        .Add({"", K::Text, 15}, &S::firstName)
        .Add({"", K::Text, 11}, &S::pesel)
        .Add({"", K::Date}, &S::birthDate);
    // The order of these entries is the order of the columns in the file, with the width beside
    // the member it belongs to.
    const std::pair<std::string SpouseRecord::*, int> texts[] = {
        {&S::taxOffice, 50}, {&S::countryCode, 2}, {&S::country, 40}, {&S::voivodeship, 36},
        {&S::county, 36},    {&S::commune, 36},    {&S::town, 56},    {&S::street, 65},
        {&S::house, 9},      {&S::flat, 10},       {&S::postalCode, 8}, {&S::postOffice, 56}};
    for (const auto& [member, width] : texts) c.Add({"", K::Text, width}, member);
    return c;
  }();
  return columns;
}

void ExportSpouses(dao::CdbDatabase& ownerDb, const std::string& folder) {
  dao::CdbRecordset rs = ownerDb.OpenRecordset("spouse", dao::dbOpenTable);
  rs.SetIndex("from_year");
  LazyTsvFile file(platform::win::JoinPath(folder, "spouse.tsv"));
  // A run of unchanged years once, under its first; an empty first row not.
  SpouseRecord last;
  // MoveFirst raises an error on an empty recordset, hence the count first; the loop then ends at
  // once.
  if (rs.GetRecordCount() > 0) rs.MoveFirst();
  for (; !rs.GetEOF(); rs.MoveNext()) {
    SpouseLine s;
    s.ReadFromRecordset(rs);
    // The index order by from_year makes the previous line the right one to compare with. Equal
    // data in 2019 and 2020 and other data in 2021 give lines for 2019 and 2021. An empty row
    // after a filled one differs from it and is written, so the end of a spouse's data is kept.
    if (static_cast<const SpouseRecord&>(s) == last) continue;
    s.fromYear = GetShortFieldValue(rs, "from_year");
    TsvLine line(&SpouseColumns().columns());
    SpouseColumns().Write(s, line);
    file.Write(line);
    last = s;
  }
  rs.Close();
  file.Close();
}

// The first column is the key of the person the row belongs to, 0 for the owner; WriteZusRows
// fills it and takes the others from the table.
const FileColumns& ZusSettingsColumns() {
  static const FileColumns columns = {{"", K::Integer},      {"from_date", K::Date},    {"emeryt", K::Amount},
                                      {"chorob", K::Amount},  {"zdrow", K::Amount},      {"sw", K::Number, 0, 8},
                                      {"krotnosc", K::Number, 0, 8}, {"no_fp", K::Flag}, {"no_zdrow", K::Flag}};
  return columns;
}

const FileColumns& ZusFreePeriodColumns() {
  static const FileColumns columns = {
      {"", K::Integer}, {"from_date", K::Date}, {"thru_date", K::Date}, {"typ", K::Text, 3}, {"comment", K::Text, 60}};
  return columns;
}

// ExportCooperatingPersons fills the first and the last column itself and cuts off exactly one at
// either end, so a further field of the table belongs between them.
const FileColumns& CooperatingPersonColumns() {
  static const FileColumns columns = [] {
    // The person's key in the archive; the import gives a new one.
    FileColumns c = {{"", K::Number},         {"nazwisko", K::Text, 30}, {"imie1", K::Text, 15},
                     {"imie2", K::Text, 15},  {"data_urodz", K::Date},   {"NIP", K::Text, 15},
                     {"PESEL", K::Text, 11}};
    const std::pair<const char*, int> texts[] = {
        {"kod_kraju", 2}, {"kraj", 40},      {"woj", 36},       {"powiat", 36},      {"gmina", 36},
        {"ulica", 65},    {"nr_domu", 9},    {"nr_lokalu", 10}, {"miejscowosc", 56}, {"kod_poczt", 8},
        {"poczta", 56},   {"skr_poczt", 5},  {"tel", 12},       {"fax", 12},         {"email", 254},
        {"tytul_ub", 6}};
    for (const auto& [field, width] : texts) c.push_back({field, K::Text, width});
    for (const char* f : {"emeryt", "rent", "chorob", "wypad"}) c.push_back({f, K::Flag});
    c.insert(c.end(), {{"data_spol", K::Date}, {"pref", K::Flag}, {"notes", K::Memo}, {"", K::Date}});
    return c;
  }();
  return columns;
}

// Seek stops at the first row whose parent_id is personId or greater, and the loop ends at the
// first row of another parent, so the index must be led by parent_id. For an ID without rows it
// lands on a later parent or finds no match, and nothing is written. Returns whether a row was.
bool WriteZusRows(dao::CdbDatabase& db, const std::string& table, const FileColumns& columns,
                  std::int32_t personId, bool writeId, LazyTsvFile& file) {
  const FileColumns rest(columns.begin() + 1, columns.end());
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  rs.Seek(">=", {dao::Variant::Long(personId)});
  bool written = false;
  for (bool found = !rs.GetNoMatch(); found && !rs.GetEOF(); rs.MoveNext()) {
    if (GetLongFieldValue(rs, "parent_id") != personId) break;
    TsvLine line(&columns);
    // The owner's ID and a person's come from different databases and may be equal. In the shared
    // file owner 7 is written as 0 and person 7 as 7, which keeps their rows apart.
    line.Integer(writeId ? personId : 0);
    PutColumns(rs, line, rest);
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
  // The owner's own rows come from the main database and go first; those of the persons follow
  // from the owner's database into the same two files.
  WriteZusRows(mainDb, "pu", ZusSettingsColumns(), ownerId, false, pu);
  WriteZusRows(mainDb, "obs", ZusFreePeriodColumns(), ownerId, false, obs);
  dao::CdbRecordset rs = ownerDb.OpenRecordset("aso", dao::dbOpenTable);
  rs.SetIndex("id");
  if (rs.GetRecordCount() > 0) rs.MoveFirst();
  const FileColumns& c = CooperatingPersonColumns();
  const FileColumns personColumns(c.begin() + 1, c.end() - 1);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::int32_t id = GetLongFieldValue(rs, "id");
    TsvLine line(&c);
    line.Number(id);
    PutColumns(rs, line, personColumns);
    // The end of a cooperation, empty where there is none and so dropped
    // with the line's empty end: an older reader refuses a line with one (a
    // field more than it knows) rather than settle her past it.
    line.Date(FieldDate(rs, "data_konc"));
    aso.Write(line);
    // The id written at the start of the person's line is repeated in these rows, which ties them
    // to her.
    WriteZusRows(ownerDb, "pu", ZusSettingsColumns(), id, true, pu);
    WriteZusRows(ownerDb, "obs", ZusFreePeriodColumns(), id, true, obs);
  }
  rs.Close();
  aso.Close();
  obs.Close();
  pu.Close();
}

}  // namespace kdx
