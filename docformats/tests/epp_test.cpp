#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/msgbox/msgbox_answers.h"
#include "docformats/epp/eppline.h"
#include "docformats/epp/eppreader.h"
#include "docformats/tests/doctest.h"
#include "platform/testing/tempdir.h"

namespace {

struct Parsed {
  std::vector<std::vector<std::string>> records;
  std::vector<std::vector<int>> kinds;
  std::string fault;
  int line = 0;
};

Parsed Parse(const std::string& text) {
  Parsed p;
  EppLine r(text);
  try {
    while (r.Read(false)) {
      p.records.emplace_back();
      p.kinds.emplace_back();
      for (int i = 0; i < r.FieldCount(); ++i) {
        p.records.back().emplace_back(r.Field(i));
        p.kinds.back().push_back(r.Kind(i));
      }
    }
  } catch (const EppException& e) {
    p.fault = e.message;
    p.line = e.line;
  }
  return p;
}

TEST(EppLine, RecordsAndFaults) {
  std::string fields64, fields65;
  for (int i = 0; i < 63; ++i) fields64 += "1,";
  fields64 += "1";
  fields65 = fields64 + ",1";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::vector<std::string>> records;
    std::string fault;
    int line;
  } cases[] = {
      {"kinds and doubled marks", "\"a\",1,,\"b \"\"c\"\"\"\r\n", {{"a", "1", "", "b \"c\""}}, "", 0},
      {"a text over two lines joined by a space", "\"ul. Długa\n w Łodzi\",2\n", {{"ul. Długa w Łodzi", "2"}}, "", 0},
      {"a text over two lines joined by a comma", "\"Łódź\nDługa 1\"\n", {{"Łódź, Długa 1"}}, "", 0},
      {"blank lines counted", "\n\n1\n\n2,\"x\"q\n", {{"1"}}, "tekst poza cudzysłowem", 5},
      {"a quote after plain content", "a\"b\"\n", {}, "cudzysłów w polu nietekstowym", 1},
      {"a space before a quote", "1, \"a\"\n", {}, "cudzysłów w polu nietekstowym", 1},
      {"a text open at the end", "1\n\"abc\"\"\n", {{"1"}}, "urwany tekst", 2},
      {"a record too long", std::string(8192, 'x') + "\n", {}, "zbyt długi wiersz", 1},
      {"64 fields", fields64 + "\n", {std::vector<std::string>(64, "1")}, "", 0},
      {"65 fields", fields65 + "\n", {}, "zbyt wiele pól", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Parsed p = Parse(c.text);
    EXPECT_EQ(p.records, c.records);
    EXPECT_EQ(p.fault, c.fault);
    EXPECT_EQ(p.line, c.line);
  }
  EXPECT_EQ(Parse("\"a\",1,,\"b\"\n").kinds[0], (std::vector<int>{-1, 1, 0, -1}));
}

// An EDI++ file of the tests: the information record and documents.
std::string Info(int fields = 24, const std::string& version = "1.11") {
  std::string s = "[INFO]\r\n\"" + version + "\",0,1250";
  for (int i = 3; i < fields; ++i) s += i == 5 ? ",\"Hurtownia\"" : i == 10 ? ",\"526-025-02-74\"" : ",0";
  return s + "\r\n";
}

std::string Header(std::map<int, std::string> set) {
  std::string s = "[NAGLOWEK]\r\n";
  for (int i = 0; i < 61; ++i) {
    if (i) s += ",";
    const auto it = set.find(i);
    s += it != set.end() ? it->second : i == 1 ? "1" : "";
  }
  return s + "\r\n[ZAWARTOSC]\r\n";
}

// The markers section naming "FS FS 1/2024": mark SW, GTU_05, JPK type 1.
std::string Markers() {
  std::string s = "[NAGLOWEK]\r\nDOKUMENTYZNACZNIKIJPKVAT\r\n[ZAWARTOSC]\r\n\"FS FS 1/2024\"";
  for (int i = 1; i <= 28; ++i) s += i == 1 || i == 19 || i == 28 ? ",1" : ",0";
  return s + "\r\n";
}

TEST(EppReader, Cases) {
  const std::string sale = Header({{0, "\"FS\""}, {6, "\"FS 1/2024\""}, {21, "20240510"}, {29, "123.00"},
                                   {46, "\"PLN\""}});
  const struct {
    const char* what;
    std::string file;
    bool ok;
    std::size_t count;
    std::string message;
    std::function<void(const std::vector<ImportedDocument>&)> check = nullptr;
  } cases[] = {
      {"a 23-field information record", Info(23) + sale, false, 0,
       "Błąd w 2. wierszu pliku:\nwadliwa sekcja [INFO]"},
      {"rate 23 into the basic rate", Info() + sale + "\"23\",23.00,100.00,23.00,123.00\r\n", true, 1, "",
       [](const auto& l) {
         EXPECT_EQ(l[0].document.netBasic, A("100"));
         EXPECT_EQ(l[0].document.vatBasic, A("23"));
         EXPECT_TRUE(l[0].document.inVat);
         EXPECT_EQ(l[0].result.code, 0);
       }},
      {"rate 22 under symbol 23", Info() + sale + "\"23\",22.00,100.00,22.00,122.00\r\n", true, 1, "",
       [](const auto& l) {
         EXPECT_EQ(l[0].result.code, 10);
         EXPECT_EQ(l[0].result.text, "nieznana stawka VAT: 23");
       }},
      {"EUR at 4.5",
       Info() + Header({{0, "\"FZ\""}, {4, "\"INV/9\""}, {6, "\"FZ 9\""}, {21, "20240528"}, {23, "20240530"},
                        {29, "100.00"}, {46, "\"EUR\""}, {47, "4.5"}}) +
           "\"ue\",0.00,100.00,0.00,100.00\r\n",
       true, 1, "",
       [](const auto& l) {
         EXPECT_EQ(l[0].document.bookAmount, A("450"));
         EXPECT_FALSE(l[0].document.inVat);
         EXPECT_EQ(l[0].document.DocDate, MakePackedDate(2024, 5, 30));
         EXPECT_EQ(l[0].document.InvDate, MakePackedDate(2024, 5, 28));
         EXPECT_EQ(l[0].document.GetNumber(), "INV/9");
       }},
      // A document in złoty: no currency, or PLN, needs no rate.
      {"no currency and no rate",
       Info() + Header({{0, "\"FS\""}, {6, "\"FS 2\""}, {21, "20240510"}, {29, "123.00"}}) +
           "\"23\",23.00,100.00,23.00,123.00\r\n",
       true, 1, "",
       [](const auto& l) {
         EXPECT_FALSE(l[0].result.Blocked()) << l[0].result.Describe();
         EXPECT_EQ(l[0].document.netBasic, A("100"));
       }},
      {"PLN and no rate", Info() + sale + "\"23\",23.00,100.00,23.00,123.00\r\n", true, 1, "",
       [](const auto& l) { EXPECT_FALSE(l[0].result.Blocked()) << l[0].result.Describe(); }},
      {"EUR and no rate",
       Info() + Header({{0, "\"FS\""}, {6, "\"FS 3\""}, {21, "20240510"}, {29, "123.00"}, {46, "\"EUR\""}}) +
           "\"23\",23.00,100.00,23.00,123.00\r\n",
       true, 1, "",
       [](const auto& l) {
         EXPECT_TRUE(l[0].result.Blocked());
         EXPECT_EQ(l[0].result.Describe().rfind("a.epp, wiersz 4, pole 48: „” – ", 0), 0u) << l[0].result.Describe();
       }},
      {"FZ of transaction kind 17 skipped",
       Info() + Header({{0, "\"FZ\""}, {6, "\"FZ 1\""}, {21, "20240510"}, {54, "17"}}) +
           "\"23\",23.00,100.00,23.00\r\n",
       false, 0, "W pliku nie jest zapisany żaden dokument"},
      {"markers set GTU_05", Info() + sale + "\"23\",23.00,100.00,23.00,123.00\r\n" + Markers(), true, 1, "",
       [](const auto& l) {
         EXPECT_EQ(l[0].document.GTU, 1 << 4);
         EXPECT_EQ(l[0].document.proc, 64);
         EXPECT_EQ(l[0].document.jpkDocType, 3);
       }},
      {"a fault after good documents", Info() + sale + sale + "\"23\",23.00\r\n", false, 0,
       "Błąd w 9. wierszu pliku:\nnieprawidłowa ilość pól"},
      // Values the whole file hangs on refuse it with the value.
      {"a purpose that is no number", [] {
         std::string info = Info();
         return info.replace(info.find(",0"), 2, ",x");  // field 1, the purpose
       }(), false, 0,
       "Błąd w 2. wierszu pliku:\na.epp, wiersz 2, pole 2: „x” – to nie jest liczba całkowita"},
      {"a period's first day that does not exist",
       [] {
         std::string info = "[INFO]\r\n\"1.11\",0,1250";
         for (int i = 3; i < 24; ++i)
           info += i == 10 ? ",\"526-025-02-74\"" : i == 15 ? ",1" : i == 16 ? ",20240230" : i == 17 ? ",20240531" : ",0";
         return info + "\r\n";
       }(),
       false, 0, "Błąd w 2. wierszu pliku:\na.epp, wiersz 2, pole 17: „20240230” – nie ma takiego dnia"},
      // A document's value is told in its result.
      {"a markers field that is no number",
       Info() + sale + "\"23\",23.00,100.00,23.00,123.00\r\n" +
           [] {
             std::string m = Markers();
             return m.replace(m.find(",1"), 2, ",1x");
           }(),
       true, 1, "",
       [](const auto& l) {
         EXPECT_TRUE(l[0].result.Blocked());
         EXPECT_EQ(l[0].result.Describe(), "a.epp, wiersz 10, pole 2: „1x” – to nie jest liczba całkowita");
       }},
  };
  kalder::testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir.file("a.epp"), c.file);
    DocImportContext context = TestContext();
    context.firmNip = "5260250274";
    ScopedMsgBoxAnswers boxes;
    std::vector<ImportedDocument> list;
    EXPECT_EQ(ReadEppFile(dir.file("a.epp"), context, list), c.ok);
    EXPECT_EQ(list.size(), c.count);
    if (list.size() != c.count) continue;
    EXPECT_EQ(boxes.lastText(), c.message);
    if (c.check) c.check(list);
  }
}

}  // namespace
