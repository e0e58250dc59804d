#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "docformats/am/amreader.h"
#include "docformats/ams/amsreader.h"
#include "docformats/marlo/marloreader.h"
#include "docformats/mkx/mkxreader.h"
#include "docformats/optima/optimareader.h"
#include "docformats/tests/doctest.h"
#include "platform/testing/tempdir.h"

namespace {

// One reader of other programs' files: the file it reads in a folder, its
// documents and payments in its own form, and the reading.
struct Reader {
  const char* name;
  const char* file;
  bool xml;
  std::function<std::string(int documents, int payments)> make;
  std::function<bool(const std::string& folder, std::vector<ImportedDocument>& list)> read;
  std::string unreadable;  // the message of a file that is no well-formed XML
};

std::string Repeat(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<Reader> Readers() {
  const std::string xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  return {
      {"Optima XML", "o.xml", true,
       [=](int documents, int payments) {
         return xmlHead + "<ROOT><REJESTRY_SPRZEDAZY_VAT>" +
                Repeat(documents,
                       "<REJESTR_SPRZEDAZY_VAT><DATA_WYSTAWIENIA>2024-05-10</DATA_WYSTAWIENIA><NUMER>FV/1</NUMER>"
                       "<PLATNOSCI>" +
                           Repeat(payments, "<PLATNOSC><TERMIN_PLAT>2024-05-11</TERMIN_PLAT><KWOTA_PLN_PLAT>1"
                                            "</KWOTA_PLN_PLAT></PLATNOSC>") +
                           "</PLATNOSCI></REJESTR_SPRZEDAZY_VAT>") +
                "</REJESTRY_SPRZEDAZY_VAT></ROOT>";
       },
       [](const std::string& folder, std::vector<ImportedDocument>& list) {
         return ReadOptimaXmlFile(folder + "/o.xml", TestContext(), list);
       },
       "Nie udało się odczytać pliku XML"},
      {"Marlo-XML", "m.xml", true,
       [=](int documents, int) {
         return xmlHead + "<dokumenty><info><id-systemu><nip-firmy>1</nip-firmy></id-systemu></info>" +
                Repeat(documents,
                       "<dokument><naglowek><typ-dokumentu>FZ</typ-dokumentu><data-wystawienia>2024-05-10"
                       "</data-wystawienia></naglowek><podsumowanie-fk><kwoty><kwota><symbol>kwd-netto-23</symbol>"
                       "<wartosc>1</wartosc></kwota></kwoty></podsumowanie-fk></dokument>") +
                "</dokumenty>";
       },
       [](const std::string& folder, std::vector<ImportedDocument>& list) {
         std::vector<std::string> toDelete;
         return ReadMarloFiles(folder, {{"1", "m", ""}}, MarloOptions(), TestContext(), list, toDelete);
       },
       ""},
      {"AMS", "a.txt", false,
       [](int documents, int payments) {
         return Repeat(documents, "Dokument{\r\n data = 2024-05-10\r\n" +
                                      Repeat(payments, " Handel_RL{\r\n  data = 2024-05-11\r\n  wartrozl1 = 1\r\n }\r\n") +
                                      "}\r\n");
       },
       [](const std::string& folder, std::vector<ImportedDocument>& list) {
         return ReadAmsFile(folder + "/a.txt", TestContext(), list);
       },
       ""},
      {"MKX", "d.mkx", false,
       [](int documents, int) { return Repeat(documents, "D\t10\t1,00\tFV/1\t\t\t\t\t\t\tzakup\r\n"); },
       [](const std::string& folder, std::vector<ImportedDocument>& list) {
         return ReadMkxFile(folder + "/d.mkx", TestContext(), list);
       },
       ""},
      {"AM", "e_dokum.txt", false,
       [](int documents, int) { return Repeat(documents, "\"DOK\";\"FVS\";;\"FV/1\";;2024-05-10;;;1.00\r\n"); },
       [](const std::string& folder, std::vector<ImportedDocument>& list) {
         return ReadAmFolder(folder, TestContext(), list);
       },
       ""},
  };
}

// Hostile files, every reader: each refused with its message (the first one
// shown) and nothing in the list; past 256 payments the rest is dropped and
// told in the document.
TEST(OtherProgramsFiles, HostileFiles) {
  kalder::testing::ScopedSandbox sandbox;
  ASSERT_TRUE(SetMachineIniString("JPK", "ImportMaxMB", "3"));
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    const std::string good = r.make(1, 0), ten = r.make(10, 0);
    const std::string& unreadable = r.unreadable;
    const std::string encoding = std::string("Plik ") + r.file + " ma nieobsługiwane kodowanie znaków (";
    struct Case {
      const char* what;
      std::string bytes;
      std::string message;  // empty: the reader's own fault message, not checked
      std::size_t count = 0;
    };
    std::vector<Case> cases = {
        {"over the size limit", good + std::string(3100 * 1024, ' '),
         "Plik jest za duży, by go zaimportować (ponad 3 MB)"},
        {"UTF-16", std::string("\xFF\xFE") + good, encoding + "UTF-16)."},
        {"NUL bytes", good + std::string(1, '\0') + good, encoding + "NUL)."},
        {"a 2 MB line or text", r.xml ? r.make(1, 0).insert(r.make(1, 0).find("2024-05-10"), std::string(2 << 20, '1'))
                                      : ten + std::string(2 << 20, 'x') + "\r\n" + good,
         r.xml ? unreadable
               : "Błąd w " + std::to_string(std::count(ten.begin(), ten.end(), '\n') + 1) +
                     ". wierszu pliku: zbyt długi wiersz"},
    };
    if (r.xml) {
      const std::string root = ten.substr(ten.find("?>") + 2);
      cases.push_back({"cut off after ten documents", ten.substr(0, ten.size() - 20), unreadable});
      cases.push_back({"entity expansion",
                       "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>" + root,
                       unreadable});
      cases.push_back({"external entity",
                       "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + root,
                       unreadable});
      cases.push_back({"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE p SYSTEM \"http://example.invalid/p.dtd\">" + root,
                       unreadable});
      cases.push_back({"an unknown declared encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>" + root,
                       encoding + "KOI8-R)."});
    }
    if (std::string(r.name) == "AMS")
      cases.push_back({"a fault after ten documents", ten + "}\r\n", "Błąd w linii nr 31.\nPlik nie jest zgodny z formatem 3.0"});
    if (std::string(r.name) == "AMS" || std::string(r.name) == "Optima XML")
      cases.push_back({"300 payments: the first 256 kept and told", r.make(1, 300), "", 1});
    kalder::testing::TempDir dir;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      WriteBytes(dir.file(r.file), c.bytes);
      ScopedMsgBoxAnswers boxes;
      std::vector<ImportedDocument> list;
      EXPECT_EQ(r.read(dir.path(), list), c.count > 0);
      ASSERT_EQ(list.size(), c.count);
      const std::string expected = r.unreadable.empty() && c.message.empty() && !c.count
                                       ? "Nie udało się odczytać pliku " + dir.file(r.file)
                                       : c.message;
      if (c.count) {
        EXPECT_TRUE(boxes.asked().empty());
        EXPECT_EQ(list[0].payments.size(), 256u);
        EXPECT_EQ(list[0].result.Describe(), "więcej niż 256 płatności");
      } else {
        ASSERT_FALSE(boxes.asked().empty());
        EXPECT_EQ(boxes.asked().front().text, expected);
      }
    }
  }
}

}  // namespace
