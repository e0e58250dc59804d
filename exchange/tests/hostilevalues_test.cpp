#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/fields/fieldhelpers.h"
#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"
#include "exchange/kdx/container.h"
#include "exchange/kdx/label.h"
#include "exchange/tests/restorefixture.h"
#include "platform/zip/zipreader.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

// One value put into a line of an exported archive: the line of the file
// whose first field is the key, changed by edit; what the job log must say.
struct Hostile {
  const char* what;
  const char* file;
  const char* key;
  std::function<void(std::vector<std::string>& fields)> edit;
  std::string place;   // after "plik b/<firm>/<file>, wiersz <n>"
  std::string reason;  // a part of the report after the value
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

std::string Join(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line;
}

// Field i set to value (the line grown to reach it).
std::function<void(std::vector<std::string>&)> Set(std::size_t i, std::string value) {
  return [i, value](std::vector<std::string>& f) {
    if (f.size() <= i) f.resize(i + 1);
    f[i] = value;
  };
}

// The TAB after field i turned into a letter: the fields behind move left.
std::function<void(std::vector<std::string>&)> TabIntoLetter(std::size_t i) {
  return [i](std::vector<std::string>& f) {
    f[i] += "x" + f[i + 1];
    f.erase(f.begin() + static_cast<std::ptrdiff_t>(i + 1));
  };
}

// n fields after the table's count (the empty ones the writer dropped put back).
std::function<void(std::vector<std::string>&)> ExtraFields(std::size_t count, int n) {
  return [count, n](std::vector<std::string>& f) {
    f.resize(count);
    for (int k = 0; k < n; ++k) f.push_back(std::to_string(k + 1));
  };
}

// The values of the issue and the usual hostile ones, each in a row of its
// own: an asset's value and purchase date, documents' amounts and dates, a
// TAB turned into a letter and 500 fields too many.
std::vector<Hostile> HostileTable() {
  return {
      {"asset value in words", "srodek.tsv", "11", Set(7, "dziesięć zł"),
       ", kolumna 8 (wart_pocz): „dziesięć zł”", "to nie jest kwota"},
      {"purchase date that is no date", "srodek.tsv", "12", Set(4, "wczoraj"),
       ", kolumna 5 (data_nabycia): „wczoraj”", "to nie jest data"},
      {"NaN", "srodek.tsv", "13", Set(16, "NaN"), ", kolumna 17 (prev_odpis): „NaN”",
       "to nie jest kwota"},
      {"a sign alone", "ledger3.tsv", "1", Set(30, "-"), ", kolumna 31 (netBasic): „-”",
       "to nie jest kwota"},
      {"two separators", "ledger3.tsv", "2", Set(31, "12,345,67"),
       ", kolumna 32 (vatBasic): „12,345,67”", "separator"},
      {"twenty nines", "ledger3.tsv", "3", Set(41, "99999999999999999999"),
       ", kolumna 42 (totalAmount): „99999999999999999999”", "poza zakresem"},
      {"an exponent", "ledger3.tsv", "4", Set(42, "1e400"), ", kolumna 43 (bookAmount): „1e400”",
       "wykładnik"},
      {"30 February", "ledger3.tsv", "5", Set(2, "2024-02-30"),
       ", kolumna 3 (DataVAT): „2024-02-30”", "nie ma takiego dnia"},
      {"day zero of year zero", "ledger3.tsv", "6", Set(3, "0000-00-00"),
       ", kolumna 4 (InvDate): „0000-00-00”", "nie ma takiego dnia"},
      {"a TAB turned into a letter", "ledger3.tsv", "7", TabIntoLetter(1),
       ", kolumna 2 (DocDate): „2024-03-05x2024-03-05”", "to nie jest data"},
      {"500 fields too many", "ledger3.tsv", "8", ExtraFields(74, 500),
       " – pól 574, tabela ma ich 74", ""},
  };
}

// A firm whose archive carries every hostile value: five assets (11 to 15)
// and nine documents (1 to 9, the first with two payments); assets 14 and 15
// and document 9 stay whole.
class HostileValues : public RestoreTables {
 protected:
  std::int32_t MakeFirm(const std::string& name, const std::string& nip) {
    const std::int32_t firm = AddFirm(name, nip);
    for (int id = 11; id <= 15; ++id)
      AddFirmRow(firm, "Srodek",
                 {{"ID", std::int32_t{id}},
                  {"Lp", std::int32_t{id - 10}},
                  {"okreslenie", "Środek " + std::to_string(id)},
                  {"data_nabycia", DateValue(2020, 2, 3)},
                  {"data_przyj", DateValue(2020, 2, 4)},
                  {"wart_pocz", Money(100000000)},
                  {"prev_odpis", Money(50000)},
                  {"degres", true}});
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
    dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
    for (int id = 1; id <= 9; ++id) {
      DocRecord d;
      d.ID = id;
      d.DocDate = d.DataVAT = d.InvDate = MakePackedDate(2024, 3, 5);
      d.AgeDate = MakePackedDate(2024, 3, 19);
      d.SetNumber("FV " + std::to_string(id) + "/03/2024");
      d.SetContractorName("Dostawca");
      d.SetContractorAddress("ul. Długa 1, Łódź");
      d.inBook = d.inVat = 1;
      d.group = 2;
      d.netBasic = CAmount::FromParts(1000, 0);
      d.vatBasic = CAmount::FromParts(230, 0);
      d.totalAmount = d.bookAmount = CAmount::FromParts(1230, 0);
      d.hasPayments = id == 1;
      const std::vector<DocPayment> payments =
          id == 1 ? std::vector<DocPayment>{{MakePackedDate(2024, 3, 6), CAmount::FromParts(500, 0),
                                             "PLN", 10, 10, 1},
                                            {MakePackedDate(2024, 3, 7), CAmount::FromParts(730, 0),
                                             "PLN", 10, 10, 2}}
                  : std::vector<DocPayment>{};
      ledger.AddNew();
      SetFieldLong(ledger, "ID", d.ID);
      EXPECT_TRUE(d.WriteLedgerRow(ledger, payments, true));
      ledger.Update();
      int ord = 0;
      for (const DocPayment& p : payments)
        AddRow(db, "doc_pay",
               {{"doc_id", d.ID},
                {"dt", DateValue(2024, 3, 6 + ord)},
                {"ord", std::int16_t(++ord)},
                {"amt", Money(p.amount.GetRaw())},
                {"cy_code", p.currency},
                {"xrate1", p.rate1},
                {"xrate2", p.rate2},
                {"method", p.method}});
    }
    ledger.Close();
    db.Close();
    return firm;
  }

  // The archive unpacked, its lines edited as the table says, packed again
  // under its label as hostile.kdx; the places the log must name, found
  // while editing (file within the archive and line).
  std::string Tamper(const std::string& archive, std::int32_t firm,
                     std::vector<std::string>& places) {
    const std::string unpacked = temp_.file("unpacked");
    fs::remove_all(unpacked);
    fs::create_directories(unpacked);
    EXPECT_TRUE(UnpackTransferArchive(archive, unpacked, ReadImportLimits()));
    platform::zip::ZipReader reader;
    EXPECT_TRUE(reader.Open(archive));
    const std::string comment = reader.Comment();
    reader.Close();
    for (const Hostile& h : HostileTable()) {
      const std::string name = "b/" + std::to_string(firm) + "/" + h.file;
      std::string text = ReadFile(unpacked + "/" + name);
      std::string out;
      int number = 0, found = 0;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        std::string line = text.substr(at, end - at);
        at = end + 2;
        ++number;
        std::vector<std::string> fields = Split(line);
        if (fields[0] == h.key) {
          h.edit(fields);
          line = Join(fields);
          found = number;
        }
        out += line + "\r\n";
      }
      EXPECT_GT(found, 0) << h.what;
      EXPECT_TRUE(WriteFile(unpacked + "/" + name, out));
      places.push_back("archiwum hostile.kdx, plik " + name + ", wiersz " + std::to_string(found) +
                       h.place);
    }
    const std::string tampered = temp_.file("hostile.kdx");
    EXPECT_TRUE(ZipFolderToArchive(tampered, unpacked, comment));
    return tampered;
  }

  // The rows of the assets and documents left whole, each as its values joined.
  static std::vector<std::string> WholeRows(const std::string& db) {
    std::vector<std::string> rows = Rows(db, "SELECT * FROM Srodek WHERE ID >= 14 ORDER BY ID");
    for (const std::string& r : Rows(db, "SELECT * FROM Ledger WHERE ID = 9")) rows.push_back(r);
    return rows;
  }
  static std::vector<std::string> Ids(const std::string& db, const char* table) {
    return Texts(db, std::string("SELECT ID FROM ") + table + " ORDER BY ID");
  }

  // What the log says of each hostile value, and that the summary counts them.
  void ExpectEachReported(const std::string& log, const std::vector<std::string>& places) {
    const auto table = HostileTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
      const std::size_t at = log.find(places[i]);
      ASSERT_NE(at, std::string::npos) << table[i].what << "\n" << places[i] << "\n" << log;
      const std::string line = log.substr(at, log.find("\r\n", at) - at);
      EXPECT_NE(line.find(table[i].reason), std::string::npos) << table[i].what << ": " << line;
    }
    EXPECT_NE(log.find("Pominięte wiersze z wartościami, których nie odczytano: " +
                       std::to_string(table.size())),
              std::string::npos)
        << log;
  }
};

// The whole import (the install wizard's): every hostile row left out and
// named, the import not called a success, the whole rows as they were.
TEST_F(HostileValues, TheWholeImportNamesEachAndStoresNone) {
  const std::int32_t alfa = MakeFirm("Alfa", "111-222-33-44");
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  std::vector<std::string> places;
  const std::string hostile = Tamper(archive_, alfa, places);
  const std::string imported = FirmDatabasePathIn(ImportThroughWizard(hostile, "Wroga"), alfa);
  EXPECT_EQ(Ids(imported, "Srodek"), (std::vector<std::string>{"14", "15"}));
  EXPECT_EQ(Ids(imported, "Ledger"), std::vector<std::string>{"9"});
  // The payments of the document left out went with it.
  EXPECT_TRUE(Rows(imported, "SELECT * FROM doc_pay").empty());
  EXPECT_EQ(sandbox_.answers().lastText().find("Nie wszystkie dane udało się zaimportować"), 0u)
      << sandbox_.answers().lastText();
  ExpectEachReported(ReadFile(ImportLogPath(hostile)), places);

  // The archive unharmed comes back whole, the rows left whole alike.
  const std::string clean = FirmDatabasePathIn(ImportThroughWizard(archive_, "Czysta"), alfa);
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie");
  EXPECT_EQ(Ids(clean, "Srodek"), (std::vector<std::string>{"11", "12", "13", "14", "15"}));
  EXPECT_EQ(Ids(clean, "Ledger").size(), 9u);
  EXPECT_EQ(Rows(clean, "SELECT * FROM doc_pay").size(), 2u);
  EXPECT_EQ(WholeRows(imported), WholeRows(clean));
}

// One firm over a live one: the import asks whether to keep what it read;
// No leaves the live firm as it was, Yes puts in the whole rows only.
TEST_F(HostileValues, OneFirmOverALiveOneAsksAndStoresNone) {
  const std::int32_t alfa = MakeFirm("Alfa", "111-222-33-44");
  ASSERT_TRUE(ExportDatabases({kOneFirm, "111-222-33-44", alfa, "Alfa", false}));
  std::vector<std::string> places;
  const std::string hostile = Tamper(archive_, alfa, places);
  const std::string unpacked = temp_.file("unpacked");
  std::string firmLine = ReadFile(unpacked + "/frm.tsv");
  firmLine.resize(firmLine.find("\r\n"));
  const std::int32_t live = MakeFirm("Beta", "555-666-77-88");
  const auto before = FolderTree(folder_);
  const auto request = [&] {
    ImportRequest r;
    r.archivePath = hostile;
    r.databaseFolder = folder_;
    r.kind = kOneFirm;
    r.objectId = live;
    r.objectLine = firmLine;
    r.archiveSealed = true;
    r.archiveUtf8 = true;
    return r;
  };
  const std::string question = "Czy mimo to zachować zaimportowane dane?";

  sandbox_.answers().Push(IDNO);
  ImportRequest no = request();
  EXPECT_FALSE(ImportDatabaseArchive(no));
  EXPECT_NE(sandbox_.answers().asked().back().text.find(question), std::string::npos)
      << sandbox_.answers().lastText();
  EXPECT_EQ(FolderTree(folder_), before);
  ExpectEachReported(ReadFile(ImportLogPath(hostile)), places);

  sandbox_.answers().Push(IDYES);
  ImportRequest yes = request();
  ASSERT_TRUE(ImportDatabaseArchive(yes));
  const std::string db = GetFirmDatabasePath(live);
  EXPECT_EQ(Ids(db, "Srodek"), (std::vector<std::string>{"14", "15"}));
  EXPECT_EQ(Ids(db, "Ledger"), std::vector<std::string>{"9"});
  EXPECT_TRUE(Rows(db, "SELECT * FROM doc_pay").empty());
  ExpectEachReported(ReadFile(ImportLogPath(hostile)), places);

  // The archive unharmed as a new firm: its rows left whole are the same.
  ImportRequest clean = request();
  clean.archivePath = archive_;
  clean.objectId = 0;
  ASSERT_TRUE(ImportDatabaseArchive(clean));
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie");
  EXPECT_EQ(WholeRows(db), WholeRows(GetFirmDatabasePath(clean.objectId)));
}

}  // namespace
}  // namespace kdx
