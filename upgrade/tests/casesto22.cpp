// The designed cases of the steps of generations 16 to 22.
#include <filesystem>

#include "base/text/ansi.h"
#include "database/fields/fieldhelpers.h"
#include "database/testing/legacyfiles.h"
#include "platform/testing/tempdir.h"
#include "upgrade/tests/cases.h"

namespace upgradetest {

namespace {

// The signed form of the packed date, which std::to_string turns into the digits expected for
// from_date and thru_date.
std::int32_t LongDate(int year, int month, int day) {
  return static_cast<std::int32_t>(MakePackedDate(year, month, day));
}

// A legacy register record: the fixed part, then the document at 0 of the
// text area, the six party texts after it when given, the completeness mark
// before the information at S, the note at N and the receipt at R.
struct LegacyDeclarationRecord {
  std::int32_t changed = 1104537600;  // 2005-01-01 00:00 UTC
  // Year times 12 plus the month counted from 0, so 2004 * 12 + 11 = 24059 is December 2004.
  std::uint16_t month = 0;
  std::string symbol;
  // A flag by the time it reaches the table: the 3 stored in the full record is expected back as
  // korekta 1.
  std::uint8_t correction = 0;
  // The old status, whose hundreds also become thousands in the new table: 200 is expected as
  // 2200, 150 as 1150, while 50 has no hundreds and stays 50.
  std::int16_t status = 0;
  std::string ref;
  std::uint8_t auth = 0;
  std::string doc;
  // Either empty or all six in this order, since the texts are told apart only by their place
  // after the document. An unknown one is given as an empty string, as kraj2 is in the full
  // record, so that the later ones keep their place.
  std::vector<std::string> party;  // US, kraj1, kraj2, first name, last name, phone
  // Decides whether S is set at all. An empty info with this true still gets an offset and a
  // terminator, unlike an empty note or receipt, which leave their offset at 0.
  bool withInfo = false;
  std::uint8_t completeness = 0;
  std::string info, note, receipt;

  // Builds the text area first, because the offsets stored in the fixed part are known only once
  // the texts are laid out. Offsets count from the start of the area, and 0 can stand for an
  // absent text because the document's terminator already fills at least one byte. With the
  // document "<VAT/>" and no party or information, a note lands at 7: six characters and the zero.
  std::string Bytes() const {
    std::string area = Utf8ToAnsi(doc) + '\0';
    for (const std::string& t : party) area += Utf8ToAnsi(t) + '\0';
    // The offsets have 16 bits, so whatever precedes the last text must stay below 65536 bytes or
    // its offset wraps.
    std::uint16_t s = 0, n = 0, r = 0;
    if (withInfo) {
      // The mark is added before S is taken, so it sits at S - 1. With no mark that byte is the
      // terminator of the preceding text, which reads as 0 as well.
      if (completeness != 0) area += static_cast<char>(completeness);
      s = static_cast<std::uint16_t>(area.size());
      area += Utf8ToAnsi(info) + '\0';
    }
    if (!note.empty()) {
      n = static_cast<std::uint16_t>(area.size());
      area += Utf8ToAnsi(note) + '\0';
    }
    if (!receipt.empty()) {
      r = static_cast<std::uint16_t>(area.size());
      area += Utf8ToAnsi(receipt) + '\0';
    }
    // The fixed part ends with the two bytes of R at 89, so the text area begins at 91.
    LegacyRecord rec(91);
    // The member types match the gaps between the offsets: four bytes at 0, two at 4, one at 15,
    // two at 16. Changing a member's type would shift or overlap its neighbours.
    rec.At(0, changed).At(4, month).Text(6, symbol).At(15, correction).At(16, status);
    // The time at 18 is an hour later than the one at 0, so the expected time_chgd can come only
    // from the field at 0. The date at 55 is the one expected in date_filled.
    rec.At<std::int32_t>(18, changed + 3600).Text(22, ref).At<std::int32_t>(55, 20050110).At(59, auth);
    // The fixed part holds N, S and R in this order, although the area has the information before
    // the note.
    rec.At(85, n).At(87, s).At(89, r);
    return rec.bytes + area;
  }
};

// Makes the whole folder path first, so a test may name a nested employee folder that does not
// exist yet. Records keep their order in the file, which the checks rely on when they sort by id.
void WriteRegister(const std::string& folder, const char* table,
                   const std::vector<LegacyDeclarationRecord>& records) {
  std::filesystem::create_directories(folder);
  std::vector<std::string> bytes;
  for (const auto& r : records) bytes.push_back(r.Bytes());
  WriteLegacyFile(folder + "/" + table + ".tsu", 4, bytes);
}

// The registers made anew and filled from the legacy files of the firm, of
// its employees (folders of at most 8 characters, named in sub) and of the
// owner (the restructuring of 38 then names the employee's new ID); the
// template gets none. The firm keeping the book loses its
// income-tax form list, the other gets one entry of the lump sum.
Case LegacyRegisters() {
  return {"registers of 16", 16,
          [](Folder& f) {
            const std::string firm = f.path() + "/BUSINESS/1";
            LegacyDeclarationRecord full;
            full.month = 2004 * 12 + 11;
            full.symbol = "PIT-36";
            full.correction = 3;
            full.status = 200;
            full.ref = "0A1B2C3D";
            full.auth = 1;
            full.doc = "<Deklaracja/>";
            full.party = {"Urząd Skarbowy Łódź", "Polska", "", "Jan", "Kowalski", "601 000 000"};
            full.withInfo = true;
            full.completeness = 2;
            full.info = "Przyjęto";
            full.note = "Notatka";
            full.receipt = "<UPO/>";
            LegacyDeclarationRecord unsent;  // S = 0: no party, no note, no mark
            unsent.month = 2005 * 12 + 2;
            unsent.symbol = "VAT-7";
            unsent.status = 150;
            unsent.doc = "<VAT/>";
            // With S at 0 this note is expected to be left behind, even though N points to it.
            unsent.note = "Nieczytana";
            LegacyDeclarationRecord direct;  // the information right after the document
            direct.month = 2005 * 12 + 3;
            direct.symbol = "VAT-7";
            direct.status = 50;
            direct.withInfo = true;
            // The document is empty here, so the area starts with its lone zero and S is 1. The
            // expected row has neither this information nor the note after it.
            direct.info = "Nie wysłano";
            direct.note = "Pominięta";
            WriteRegister(firm, "edeklar", {full, unsent, direct});
            LegacyDeclarationRecord employee;
            employee.month = 2005 * 12 + 0;
            employee.symbol = "PIT-4";
            employee.status = 100;
            // This call also creates the JAN folder, which the eedata file written next needs.
            WriteRegister(firm + "/EMPLOYEE/JAN", "edektest", {employee});
            // An employee the restructuring converts, whose rows then name its ID.
            ASSERT_TRUE(kalder::testing::WriteFile(firm + "/EMPLOYEE/JAN/eedata", std::string(1024, '\0')));
            // A folder name of nine characters, one over the limit: the check of edektest expects
            // only the row from JAN.
            WriteRegister(firm + "/EMPLOYEE/KOWALSKI9", "edektest", {employee});
            WriteRegister(f.path() + "/PERSON/1", "edeklar", {unsent});
            f.Db(kMain).Execute("UPDATE Firma SET KSIEGA = (ID = 1)");
            ASSERT_TRUE(kalder::testing::WriteFile(firm + "/Prds_PIT", std::string("\x05\x01", 2)));
          },
          [](Folder& f, const UpgradeRun&) {
            // The expected time goes through the same conversion to text as a queried value, so
            // the check does not depend on how times are printed.
            const std::string changed = [] {
              std::string t;
              TimeToVariant(1104537600).ToText(t);
              return t;
            }();
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM edeklar ORDER BY id",
                                 {"sub", "symbol", "korekta", "status", "ref", "auth", "complete",
                                  "date_filled", "time_chgd", "US", "kraj1", "kraj2", "first_name",
                                  "last_name", "phone", "doc", "info", "note", "UPO"}),
                      (std::vector<std::string>{
                          ";PIT-36;1;2200;0A1B2C3D;1;True;20050110;" + changed +
                              ";Urząd Skarbowy Łódź;Polska;;Jan;Kowalski;601 000 000;<Deklaracja/>;"
                              "Przyjęto;Notatka;<UPO/>;",
                          ";VAT-7;0;1150;;0;False;20050110;" + changed + ";;;;;;;<VAT/>;;;;",
                          ";VAT-7;0;50;;0;False;20050110;" + changed + ";;;;;;;;;;;"}));
            // The row came from the folder JAN, but sub holds 1 because the restructuring has
            // replaced the name by the employee's ID.
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM edektest ORDER BY id", {"sub", "symbol", "status"}),
                      std::vector<std::string>{"1;PIT-4;1100;"});
            EXPECT_EQ(QueryTexts(f.Db(kOwner), "SELECT * FROM edeklar ORDER BY id", {"sub", "symbol", "status"}),
                      std::vector<std::string>{";VAT-7;1150;"});
            EXPECT_EQ(f.Count("FRM.MDB", "SELECT * FROM edeklar"), 0);
            EXPECT_FALSE(std::filesystem::exists(f.path() + "/BUSINESS/1/Prds_PIT"));
            EXPECT_EQ(kalder::testing::ReadFile(f.path() + "/BUSINESS/2/Prds_PIT"), std::string(2, '\0'));
          }};
}

// Register rows of the month layout take the range of their period and the
// thousands of their status; the template gets no rows.
Case RegisterRanges() {
  return {"register ranges of 18", 18,
          [](Folder& f) {
            const auto add = [&](const char* file, const char* table, const char* symbol, int month,
                                 int status) {
              f.AddRow(file, table,
                       {{"sub", Text("")}, {"symbol", Text(symbol)}, {"name", Text(symbol)},
                        {"month", Short(static_cast<std::int16_t>(month))},
                        {"status", Short(static_cast<std::int16_t>(status))}});
            };
            // An annual form covers the whole year of its month: December 2004 becomes 2004-01-01
            // to 2004-12-31. Status 150 has one hundred and becomes 1150.
            add(kFirm, "edeklar", "PIT-36", 2004 * 12 + 11, 150);
            // A monthly form covers just its month, here March 2005, and a status below 100 is
            // unchanged.
            add(kFirm, "edeklar", "VAT-7", 2005 * 12 + 2, 2);
            // Despite a symbol that begins like PIT-36, this row is expected to cover January 2005
            // alone. Status 301 becomes 3301.
            add(kOwner, "edektest", "PIT-36L", 2005 * 12 + 0, 301);
          },
          [](Folder& f, const UpgradeRun&) {
            const auto rows = [&](const char* file, const char* table) {
              return QueryTexts(f.Db(file), std::string("SELECT * FROM ") + table + " ORDER BY id",
                                {"symbol", "name", "from_date", "thru_date", "status", "type"});
            };
            const auto row = [](const char* symbol, std::int32_t from, std::int32_t thru, int status) {
              return std::string(symbol) + ";" + symbol + ";" + std::to_string(from) + ";" +
                     std::to_string(thru) + ";" + std::to_string(status) + ";0;";
            };
            EXPECT_EQ(rows(kFirm, "edeklar"),
                      (std::vector<std::string>{
                          row("PIT-36", LongDate(2004, 1, 1), LongDate(2004, 12, 31), 1150),
                          row("VAT-7", LongDate(2005, 3, 1), LongDate(2005, 3, 31), 2)}));
            EXPECT_EQ(rows(kOwner, "edektest"),
                      std::vector<std::string>{
                          row("PIT-36L", LongDate(2005, 1, 1), LongDate(2005, 1, 31), 3301)});
            EXPECT_EQ(f.Count("FRM.MDB", "SELECT * FROM edeklar"), 0);
          }};
}

// Sent declarations of type 1 take the later codes of their statuses.
Case RegisterStatuses() {
  return {"statuses of 21", 21,
          [](Folder& f) {
            // The ordinal goes into spare so that the checks can list the statuses in the order of
            // these calls. The reference is passed as a variant to allow both an empty text and a
            // null.
            const auto add = [&](const char* table, int ord, int type, const dao::Variant& ref,
                                 int status) {
              f.AddRow(kFirm, table,
                       {{"sub", Text("")}, {"spare", Long(ord)}, {"type", Short(static_cast<std::int16_t>(type))},
                        {"ref", ref}, {"status", Short(static_cast<std::int16_t>(status))}});
            };
            // For type 1, status 1100 becomes 3100 even without a reference.
            add("edeklar", 1, 1, Text(""), 1100);
            // Status 0 becomes 3000 only when there is a reference; the next two rows, with an
            // empty and a null one, stay 0.
            add("edeklar", 2, 1, Text("A1B2"), 0);
            add("edeklar", 3, 1, Text(""), 0);
            add("edeklar", 4, 1, dao::Variant::Null(), 0);
            // Types 0 and 2 keep their statuses, though the same values would change under type 1.
            add("edeklar", 5, 0, Text("A1B2"), 0);
            add("edeklar", 6, 2, Text(""), 1100);
            // A reference alone is not enough: status 200 stays as it is.
            add("edeklar", 7, 1, Text("A1B2"), 200);
            add("edektest", 8, 1, Text("C3"), 0);
            add("edektest", 9, 1, Text(""), 1100);
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM edeklar ORDER BY spare", {"status"}),
                      (std::vector<std::string>{"3100;", "3000;", "0;", "0;", "0;", "1100;", "200;"}));
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM edektest ORDER BY spare", {"status"}),
                      (std::vector<std::string>{"3000;", "3100;"}));
          }};
}

// Contractors' comments joined into one note; invoices' comments moved by
// their kind and bit 3, and those found on more than two invoices of 2017
// offered as notes; the goods code keeps its values and its key.
Case CommentsIntoNotes() {
  return {"comments of 22", 22,
          [](Folder& f) {
            for (const char* file : {kMain, kFirm}) {
              f.AddRow(file, "Kontrahent", {{"NAZWA", Text("K1")}, {"InvComment1", Text("Płatne")}, {"InvComment2", Text("przelewem")}});
              f.AddRow(file, "Kontrahent", {{"NAZWA", Text("K2")}, {"InvComment1", Text("")}, {"InvComment2", Text("Tylko drugi")}});
              f.AddRow(file, "Kontrahent", {{"NAZWA", Text("K3")}});
            }
            std::int32_t no = 0;
            // Numbers the invoices from 1 in the order of the calls, which the trailing remarks
            // and the later query on No follow.
            const auto invoice = [&](int year, int type, int spare2, const dao::Variant& first,
                                     const dao::Variant& second) {
              f.AddRow(kFirm, "Invoice",
                       {{"Year", Short(static_cast<std::int16_t>(year))}, {"Type", Short(static_cast<std::int16_t>(type))},
                        {"No", Long(++no)}, {"spare2", Short(static_cast<std::int16_t>(spare2))},
                        {"Comment1", first}, {"Comment2", second}});
            };
            const dao::Variant none = dao::Variant::Null();
            // Without bit 3 both comments are joined by a line break into note1.
            invoice(2017, 1, 0, Text("A1"), Text("B1"));                   // 1
            // The 8 is bit 3: the second comment goes to dok_nab and only the first to note1.
            invoice(2017, 1, 8, Text("A2"), Text("B2"));                   // 2
            // For type 2 the first comment is the reason and the second becomes the note.
            invoice(2017, 2, 0, Text("A3"), Text("B3"));                   // 3
            const std::string longDoc(36, 'D');
            // Bit 3 is set, but a second comment of 36 characters is expected to stay in the note
            // rather than go to dok_nab.
            invoice(2017, 1, 8, Text("A4"), dao::Variant::Text(longDoc));  // 4
            for (int i = 0; i < 3; ++i) invoice(2017, 0, 0, Text("Trzy razy"), none);       // 5-7
            for (int i = 0; i < 2; ++i) invoice(2017, 0, 0, Text("Dwa razy"), none);        // 8-9
            // The third use of this text falls in 2016, so 2017 has only two and the text must not
            // be offered.
            invoice(2016, 0, 0, Text("Dwa razy"), none);                                    // 10
            // The joined text is what gets counted and offered, not each comment by itself.
            for (int i = 0; i < 3; ++i) invoice(2017, 1, 0, Text("Uwaga"), Text("zapłacono"));  // 11-13
            // Type 3 puts its offered note under category c, where types 0 and 1 give a.
            for (int i = 0; i < 3; ++i) invoice(2017, 3, 0, none, Text("Korekta ceny"));   // 14-16
            f.AddRow(kFirm, "Item", {{"Code", Text("ABC-1")}, {"Descr", Text("Śruba")}});
          },
          [](Folder& f, const UpgradeRun&) {
            // K2 shows that an empty first comment leaves no leading line break, and K3 that
            // missing comments give an empty note.
            for (const char* file : {kMain, kFirm})
              EXPECT_EQ(QueryTexts(f.Db(file), "SELECT * FROM Kontrahent ORDER BY NAZWA", {"InvNote"}),
                        (std::vector<std::string>{"Płatne\nprzelewem;", "Tylko drugi;", ";"}))
                  << file;
            const std::string longDoc(36, 'D');
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM Invoice WHERE No <= 5 ORDER BY No",
                                 {"note1", "dok_nab", "reason"}),
                      (std::vector<std::string>{"A1\nB1;;;", "A2;B2;;", "B3;;A3;", "A4\n" + longDoc + ";;;",
                                                "Trzy razy;;;"}));
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM InvNotes ORDER BY cat, note1",
                                 {"cat", "optional", "note1"}),
                      (std::vector<std::string>{"a;True;Trzy razy;", "a;True;Uwaga\nzapłacono;",
                                                "c;True;Korekta ceny;"}));
            EXPECT_EQ(QueryTexts(f.Db(kFirm), "SELECT * FROM Item", {"Code", "Descr"}),
                      std::vector<std::string>{"ABC-1;Śruba;"});
          }};
}

}  // namespace

std::vector<Case> CasesTo22() { return {LegacyRegisters(), RegisterRanges(), RegisterStatuses(), CommentsIntoNotes()}; }

}  // namespace upgradetest
