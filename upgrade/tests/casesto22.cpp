// The designed cases of the steps of generations 17 to 22.
#include "database/testing/legacyfiles.h"
#include "upgrade/tests/cases.h"

namespace upgradetest {

namespace {

constexpr const char* kMain = "MAIN.MDB";
constexpr const char* kFirm = "FRM0001.MDB";
constexpr const char* kOwner = "WSL0001.MDB";

dao::Variant Text(const char* text) { return dao::Variant::Text(text); }
std::int32_t PackedLong(int year, int month, int day) {
  return static_cast<std::int32_t>(MakePackedDate(year, month, day));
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
            add(kFirm, "edeklar", "PIT-36", 2004 * 12 + 11, 150);
            add(kFirm, "edeklar", "VAT-7", 2005 * 12 + 2, 2);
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
                          row("PIT-36", PackedLong(2004, 1, 1), PackedLong(2004, 12, 31), 1150),
                          row("VAT-7", PackedLong(2005, 3, 1), PackedLong(2005, 3, 31), 2)}));
            EXPECT_EQ(rows(kOwner, "edektest"),
                      std::vector<std::string>{
                          row("PIT-36L", PackedLong(2005, 1, 1), PackedLong(2005, 1, 31), 3301)});
            EXPECT_EQ(f.Count("FRM.MDB", "SELECT * FROM edeklar"), 0);
          }};
}

// Sent declarations of type 1 take the later codes of their statuses.
Case RegisterStatuses() {
  return {"statuses of 21", 21,
          [](Folder& f) {
            const auto add = [&](const char* table, int ord, int type, const dao::Variant& ref,
                                 int status) {
              f.AddRow(kFirm, table,
                       {{"sub", Text("")}, {"spare", Long(ord)}, {"type", Short(static_cast<std::int16_t>(type))},
                        {"ref", ref}, {"status", Short(static_cast<std::int16_t>(status))}});
            };
            add("edeklar", 1, 1, Text(""), 1100);
            add("edeklar", 2, 1, Text("A1B2"), 0);
            add("edeklar", 3, 1, Text(""), 0);
            add("edeklar", 4, 1, dao::Variant::Null(), 0);
            add("edeklar", 5, 0, Text("A1B2"), 0);
            add("edeklar", 6, 2, Text(""), 1100);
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
            const auto invoice = [&](int year, int type, int spare2, const dao::Variant& first,
                                     const dao::Variant& second) {
              f.AddRow(kFirm, "Invoice",
                       {{"Year", Short(static_cast<std::int16_t>(year))}, {"Type", Short(static_cast<std::int16_t>(type))},
                        {"No", Long(++no)}, {"spare2", Short(static_cast<std::int16_t>(spare2))},
                        {"Comment1", first}, {"Comment2", second}});
            };
            const dao::Variant none = dao::Variant::Null();
            invoice(2017, 1, 0, Text("A1"), Text("B1"));                   // 1
            invoice(2017, 1, 8, Text("A2"), Text("B2"));                   // 2
            invoice(2017, 2, 0, Text("A3"), Text("B3"));                   // 3
            const std::string longDoc(36, 'D');
            invoice(2017, 1, 8, Text("A4"), dao::Variant::Text(longDoc));  // 4
            for (int i = 0; i < 3; ++i) invoice(2017, 0, 0, Text("Trzy razy"), none);       // 5-7
            for (int i = 0; i < 2; ++i) invoice(2017, 0, 0, Text("Dwa razy"), none);        // 8-9
            invoice(2016, 0, 0, Text("Dwa razy"), none);                                    // 10
            for (int i = 0; i < 3; ++i) invoice(2017, 1, 0, Text("Uwaga"), Text("zapłacono"));  // 11-13
            for (int i = 0; i < 3; ++i) invoice(2017, 3, 0, none, Text("Korekta ceny"));   // 14-16
            f.AddRow(kFirm, "Item", {{"Code", Text("ABC-1")}, {"Descr", Text("Śruba")}});
          },
          [](Folder& f, const UpgradeRun&) {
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

std::vector<Case> CasesTo22() { return {RegisterRanges(), RegisterStatuses(), CommentsIntoNotes()}; }

}  // namespace upgradetest
