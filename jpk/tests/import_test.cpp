#include <gtest/gtest.h>

#include <regex>

#include "base/settings/machineini.h"
#include "jpk/fa/jpkfa.h"
#include "jpk/import/jpkimport.h"
#include "jpk/tests/jpktest.h"
#include "jpk/v7/v7document.h"
#include "jpk/vat/jpkvat.h"

namespace {

class ImportTest : public JpkTest {
 protected:
  JpkImportContext Context(int year, int month) {
    JpkImportContext c;
    c.firmId = kFirm;
    c.registerKind = regkind::kBookVat;
    c.firmNip = kNip;
    c.year = year;
    c.month = month;
    return c;
  }

  std::string File(const std::string& text) {
    const std::string path = dir.file("in" + std::to_string(++files_) + ".xml");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The documents of the firm's March 2024: sales at the basic and reduced
  // rates, a zero-rate export, a purchase and a fixed asset.
  void Books() {
    Doc a = SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230);
    Doc b = SaleDoc(D(2024, 3, 6), "FV/2/2024", 100, 8);
    b.record.netBasic = b.record.vatBasic = CAmount();
    b.record.netReduced = A(100);
    b.record.vatReduced = A(8);
    Doc e = SaleDoc(D(2024, 3, 7), "FV/3/2024", 0, 0);
    e.record.netZero = A(500);
    e.record.zeroRateKind = 1;
    SaveDocs({a, b, e, PurchaseDoc(D(2024, 3, 7), "Z/7", 200, 46),
              PurchaseDoc(D(2024, 3, 8), "Z/8", 3000, 690, 5)},
             3, 2024);
  }

  std::string V7File() {
    V7Document doc(kFirm, 2024, 3, false);
    doc.isNew = doc.rebuilt = true;
    EXPECT_TRUE(doc.BuildFromBooks(true));
    doc.fileTaxpayer = doc.booksTaxpayer;
    doc.fileSums.Assign(doc.booksSums);
    JpkTempFile f;
    EXPECT_TRUE(f.Create("v7", "xml"));
    EXPECT_TRUE(doc.WriteXml(f));
    return f.ReadAll();
  }

  // The per-rate amounts of documents, summed, as one text.
  static std::string RateSums(const std::vector<ImportedDocument>& docs) {
    CAmount s[10];
    for (const ImportedDocument& d : docs) {
      const DocRecord& r = d.document;
      const CAmount v[10] = {r.netBasic,  r.vatBasic,        r.netReduced,      r.vatReduced,
                             r.netZero,   r.netSuperReduced, r.vatSuperReduced, r.netExempt,
                             r.netTaxi,   r.vatTaxi};
      for (int i = 0; i < 10; ++i) s[i] += v[i];
    }
    std::ostringstream out;
    for (const CAmount& a : s) out << a << ' ';
    return out.str();
  }

  kalder::testing::TempDir dir;
  int files_ = 0;
};

TEST_F(ImportTest, WrittenFilesImportWithTheSamePerRateAmounts) {
  Books();
  const std::string books = "1000.0000 230.0000 100.0000 8.0000 500.0000 0.0000 0.0000 0.0000 0.0000 0.0000 ";
  std::vector<ImportedDocument> docs;
  JpkImportContext c = Context(2024, 3);
  c.salesOnly = true;
  ASSERT_TRUE(ImportJpkV7(File(V7File()), c, docs));
  EXPECT_EQ(RateSums(docs), books);

  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  StoreInvoice(Invoice(D(2024, 3, 5), 1, {Line("Towar", 1, 1000.00)}));
  StoreInvoice(Invoice(D(2024, 3, 6), 2, {Line("Usługa", 1, 100.00, 1)}));
  std::vector<JpkOutFile> fa;
  WriteJpkFa(kFirm, firm, "A", D(2024, 3, 1), D(2024, 3, 31), &fa, nullptr, 3);
  ASSERT_EQ(fa.size(), 1u);
  ASSERT_TRUE(ImportJpkFa(fa[0].file->path(), Context(2024, 3), docs));
  EXPECT_EQ(RateSums(docs), "1000.0000 230.0000 100.0000 8.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 ");
}

TEST_F(ImportTest, WrittenJpkVatImportsWithTheSamePerRateAmounts) {
  Doc a = SaleDoc(D(2019, 3, 5), "FV/1/2019", 1000, 230);
  Doc b = SaleDoc(D(2019, 3, 6), "FV/2/2019", 100, 8);
  b.record.netBasic = b.record.vatBasic = CAmount();
  b.record.netReduced = A(100);
  b.record.vatReduced = A(8);
  SaveDocs({a, b}, 3, 2019);
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  for (int variant = 0; variant <= 2; ++variant) {
    JpkOutFile out;
    WriteJpkVat(kFirm, firm, D(2019, 3, 1), D(2019, 3, 31), variant, &out);
    ASSERT_TRUE(out.file) << variant;
    std::vector<ImportedDocument> docs;
    ASSERT_TRUE(ImportJpkVat(out.file->path(), Context(2019, 3), docs)) << variant;
    EXPECT_EQ(RateSums(docs),
              "1000.0000 230.0000 100.0000 8.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 ")
        << variant;
  }
}

TEST_F(ImportTest, WrittenJpkV7ReadsBackToTheSameRowsAndSums) {
  Books();
  V7Document written(kFirm, 2024, 3, false);
  written.isNew = written.rebuilt = true;
  ASSERT_TRUE(written.BuildFromBooks(true));
  written.fileTaxpayer = written.booksTaxpayer;
  written.fileSums.Assign(written.booksSums);
  JpkTempFile f;
  ASSERT_TRUE(f.Create("v7", "xml"));
  ASSERT_TRUE(written.WriteXml(f));
  V7Document read(kFirm, 2024, 3, false);
  ASSERT_TRUE(read.ReadStoredXml(false, f.ReadAll()));
  EXPECT_TRUE(read.fileSums == written.booksSums);
  EXPECT_TRUE(read.fileTaxpayer == written.booksTaxpayer);
  for (auto [from, to] : {std::pair{V7RowStore::kBooksSales, V7RowStore::kFileSales},
                          std::pair{V7RowStore::kBooksPurchases, V7RowStore::kFilePurchases}}) {
    ASSERT_EQ(read.rows().Count(to), written.rows().Count(from));
    EXPECT_EQ(read.rows().ControlSum(to), written.rows().ControlSum(from));
    for (std::int64_t i = 0; i < written.rows().Count(from); ++i) {
      if (from == V7RowStore::kBooksSales) {
        SprzedazRow a, b;
        ASSERT_TRUE(written.rows().Get(from, i, a));
        ASSERT_TRUE(read.rows().Get(to, i, b));
        EXPECT_TRUE(a == b) << i;
      } else {
        ZakupRow a, b;
        ASSERT_TRUE(written.rows().Get(from, i, a));
        ASSERT_TRUE(read.rows().Get(to, i, b));
        EXPECT_TRUE(a == b) << i;
      }
    }
  }
}

// Hostile and foreign files: each importer refuses with its message and
// leaves the list empty.
TEST_F(ImportTest, HostileFilesAreRefusedWithTheirMessageAndAnEmptyList) {
  Books();
  const std::string v7 = V7File();
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(kFirm));
  StoreInvoice(Invoice(D(2024, 3, 5), 1, {Line("Towar", 1, 1000.00)}));
  std::vector<JpkOutFile> faFiles;
  WriteJpkFa(kFirm, firm, "A", D(2024, 3, 1), D(2024, 3, 31), &faFiles, nullptr, 3);
  const std::string fa = faFiles.at(0).file->ReadAll();
  SaveDocs({SaleDoc(D(2019, 3, 5), "FV/1/2019", 1000, 230)}, 3, 2019);
  JpkOutFile vatFile;
  WriteJpkVat(kFirm, firm, D(2019, 3, 1), D(2019, 3, 31), 2, &vatFile);
  const std::string vat = vatFile.file->ReadAll();

  using Importer = bool (*)(const std::string&, const JpkImportContext&,
                            std::vector<ImportedDocument>&);
  struct Kind {
    const char* name;
    Importer import;
    std::string good;
    int year, month;
    std::string unknownVariant;  // the good file naming another variant
    std::string unknownMessage;
  };
  const Kind kinds[] = {
      {"JPK_V7", &ImportJpkV7, v7, 2024, 3,
       std::regex_replace(v7, std::regex("JPK_V7M \\(2\\)"), "JPK_V7M (9)"),
       "Ta wersja programu nie obsługuje JPK_V7M (9) v1-0E"},
      {"JPK_FA", &ImportJpkFa, fa, 2024, 3,
       std::regex_replace(fa, std::regex("<WariantFormularza>4<"), "<WariantFormularza>5<"),
       "Ta wersja programu nie obsługuje JPK_FA(5) v1-0"},
      {"JPK_VAT", &ImportJpkVat, vat, 2019, 3,
       std::regex_replace(vat, std::regex("<WariantFormularza>3<"), "<WariantFormularza>4<"),
       "Ta wersja programu nie obsługuje JPK_VAT(4) v1-1"},
  };
  const std::string unreadable = "Nie udało się odczytać pliku XML";
  const std::string bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE JPK [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
      "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><JPK>&c;</JPK>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE JPK [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><JPK>&x;</JPK>";
  for (const Kind& k : kinds) {
    const std::string ns = std::regex_replace(
        k.good, std::regex("xmlns=\"[^\"]*\""), "xmlns=\"http://example.com/obcy/\"");
    std::string dtd = k.good;
    dtd.insert(dtd.find("<JPK"), "<!DOCTYPE JPK SYSTEM \"http://example.com/jpk.dtd\">");
    const struct {
      const char* what;
      std::string text;
      std::string message;
    } cases[] = {
        {"malformed", "<JPK><Naglowek></JPK>", unreadable},
        {"cut off", k.good.substr(0, k.good.size() * 9 / 10), unreadable},
        {"entity bomb", bomb, unreadable},
        {"external entity", external, unreadable},
        {"DTD", dtd, unreadable},
        {"foreign namespace", ns, "Ta wersja programu nie obsługuje "},
        {"unknown variant", k.unknownVariant, k.unknownMessage},
    };
    for (const auto& c : cases) {
      ScopedMsgBoxAnswers boxes;
      std::vector<ImportedDocument> docs(1);
      EXPECT_FALSE(k.import(File(c.text), Context(k.year, k.month), docs)) << k.name << c.what;
      EXPECT_TRUE(docs.empty()) << k.name << " " << c.what;
      EXPECT_EQ(boxes.lastText().substr(0, c.message.size()), c.message) << k.name << " " << c.what;
    }
    // Any prefix reads alike.
    std::string prefixed = std::regex_replace(k.good, std::regex("<(/?)([A-Za-z_][A-Za-z0-9_]*)([ >])"),
                                              "<$1tns:$2$3");
    prefixed = std::regex_replace(prefixed, std::regex("xmlns=\""), "xmlns:tns=\"");
    std::vector<ImportedDocument> plain, withPrefix;
    {
      ScopedMsgBoxAnswers boxes;
      EXPECT_TRUE(k.import(File(k.good), Context(k.year, k.month), plain)) << k.name;
      EXPECT_TRUE(k.import(File(prefixed), Context(k.year, k.month), withPrefix)) << k.name;
    }
    EXPECT_EQ(RateSums(withPrefix), RateSums(plain)) << k.name;
    EXPECT_FALSE(plain.empty()) << k.name;
    // Over the size limit: refused unread.
    ASSERT_TRUE(SetMachineIniString("JPK", "ImportMaxMB", "1"));
    {
      ScopedMsgBoxAnswers boxes;
      std::vector<ImportedDocument> docs;
      std::string big = k.good;
      big.insert(big.find("<Naglowek") == std::string::npos ? big.find("<tns:") : big.find("<Naglowek"),
                 std::string(1100 * 1024, ' '));
      EXPECT_FALSE(k.import(File(big), Context(k.year, k.month), docs)) << k.name;
      EXPECT_TRUE(docs.empty());
      EXPECT_EQ(boxes.lastText(), "Plik jest za duży, by go zaimportować (ponad 1 MB)") << k.name;
    }
    ASSERT_TRUE(SetMachineIniString("JPK", "ImportMaxMB", ""));
  }
}

}  // namespace
