#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/msgbox/msgbox_answers.h"
#include "docformats/am/amreader.h"
#include "docformats/tests/doctest.h"
#include "platform/testing/tempdir.h"

namespace {

// A line of fields separated by ";", the given ones in place.
std::string Fields(std::size_t count, const std::map<std::size_t, std::string>& given) {
  std::string line;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) line += ';';
    if (const auto it = given.find(i); it != given.end()) line += it->second;
  }
  return line + "\r\n";
}
std::string Dok(const std::string& symbol, const std::string& amount, const std::string& contractor = "K1",
                const std::string& klass = "\"FVS\"") {
  return Fields(19, {{0, "\"DOK\""}, {1, klass}, {3, "\"" + symbol + "/1\""}, {5, "2024-05-10"}, {8, amount},
                     {9, contractor}, {11, "\"5260250274\""}, {18, "\"" + symbol + "\""}});
}
std::string Vat(const std::string& net1, const std::string& vat1, const std::string& rate1,
                const std::string& register_ = "\"ZW\"") {
  return Fields(41, {{0, "\"VAT\""}, {1, register_}, {5, net1}, {6, vat1}, {8, "0"}, {9, "0"}, {10, "0"},
                     {11, "0"}, {39, rate1}, {40, "0"}});
}
std::string Kontr(const std::string& code, const std::string& name) {
  return Fields(38, {{0, code}, {12, "\"" + name + "\""}, {14, "\"\xA3\xF3" "d\x9F\""}, {16, "\"Prosta\""},
                     {17, "\"5\""}, {19, "\"90-001\""}, {37, "\"PL7740001454\""}});
}

struct Case {
  const char* what;
  std::string documents;
  int registerKind = regkind::kBookVat;
  std::size_t count = 1;
  std::string message = "";
  std::function<void(const ImportedDocument&)> check = nullptr;
};

TEST(AmReader, Cases) {
  const Case cases[] = {
      {"a sale at 23 % with its contractor from the first file",
       "\"NAG\";x\r\n" + Dok("FVS", "123.00") + Vat("100.00", "23.00", "23.00") + Vat("5", "1", "23", "\"ST\""),
       regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         const DocRecord& d = i.document;
         EXPECT_EQ(d.group, 1);
         EXPECT_EQ(d.netBasic, A("100"));
         EXPECT_EQ(d.vatBasic, A("23"));
         EXPECT_TRUE(d.netNotSubject.IsZero());
         EXPECT_EQ(d.GetContractorName(), "Firma");
         EXPECT_EQ(d.GetContractorAddress(), "90-001 Łódź, Prosta 5");
         EXPECT_EQ(d.GetContractorVatId(), "PL7740001454");
         EXPECT_EQ(d.description, "sprzedaż towarów/usług");
       }},
      {"the rest of the book amount is not subject to VAT",
       Dok("FVS", "150.00") + Vat("100.00", "23.00", "23.00"), regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.document.netNotSubject, A("27")); }},
      {"FVZ: a purchase with the amount's sign changed", Dok("FVZ", "-80.00", "K2"), regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 2);
         EXPECT_EQ(i.document.bookAmount, A("80"));
         EXPECT_EQ(i.document.GetContractorName(), "Druga");
       }},
      {"a symbol of no rule stays a sale; an unknown contractor keeps the NIP", Dok("XYZ", "10", "K9"),
       regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 1);
         EXPECT_EQ(i.document.GetContractorName(), "");
         EXPECT_EQ(i.document.GetContractorVatId(), "5260250274");
       }},
      {"the third contractor file is never opened", Dok("FVS", "10", "K3"), regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) { EXPECT_EQ(i.document.GetContractorName(), ""); }},
      {"wages", Dok("LP", "3000", "K1", "\"PLAC\""), regkind::kBookVat, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_EQ(i.document.group, 4);
         EXPECT_EQ(i.document.subKind, 2);
         EXPECT_EQ(i.document.bookAmount, A("3000"));
       }},
      {"a lump-sum firm without VAT passes VAT lines over", Dok("FVS", "123.00") + Vat("100.00", "23.00", "23"),
       regkind::kLumpSum, 1, "",
       [](const ImportedDocument& i) {
         EXPECT_FALSE(i.document.inVat);
         EXPECT_EQ(i.document.bookAmount, A("123"));
       }},
      {"an over-long line after a document", Dok("FVS", "1") + std::string(10241, 'x') + "\r\n", regkind::kBookVat,
       0, "Błąd w 2. wierszu pliku: zbyt długi wiersz"},
      {"no document", "\"NAG\"\r\n", regkind::kBookVat, 0, "W pliku nie jest zapisany żaden dokument"},
  };
  kalder::testing::TempDir dir;
  WriteBytes(dir.file("e_kontr.txt"), Kontr("K1", "Firma"));
  WriteBytes(dir.file("e_kontr.t01"), Kontr("K2", "Druga") + "Koniec.\r\n");
  WriteBytes(dir.file("e_kontr.t02"), Kontr("K3", "Trzecia"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("e_dokum.txt"), c.documents);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    const bool read = ReadAmFolder(dir.path(), TestContext(c.registerKind), list);
    ExpectImported(read, boxes, list, c.count, c.message, c.check);
  }
}

// A contractor file that cannot be read, or with an over-long line, leaves no
// document: a cut chain of contractors is no complete import.
TEST(AmReader, AContractorFileThatCannotBeReadIsTold) {
  const struct {
    const char* what;
    std::function<void(const kalder::testing::TempDir&)> make;
    std::string message;
  } cases[] = {
      {"unreadable", [](const kalder::testing::TempDir& d) { std::filesystem::create_directory(d.file("e_kontr.t01")); },
       "Błąd odczytu pliku e_kontr.t01"},
      {"over-long", [](const kalder::testing::TempDir& d) { WriteBytes(d.file("e_kontr.t01"), std::string(4097, 'x')); },
       "Błąd w 1. wierszu pliku: zbyt długi wiersz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kalder::testing::TempDir dir;
    WriteBytes(dir.file("e_dokum.txt"), Dok("FVS", "10"));
    WriteBytes(dir.file("e_kontr.txt"), Kontr("K1", "Firma"));
    c.make(dir);
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    EXPECT_FALSE(ReadAmFolder(dir.path(), TestContext(), list));
    EXPECT_EQ(boxes.lastText(), c.message);
    EXPECT_TRUE(list.empty());
  }
}

}  // namespace
