#include <string>

#include "vatdeclarations/drawn/infopdf.h"
#include "vatdeclarations/info/vat27.h"
#include "vatdeclarations/info/vatue.h"
#include "vatdeclarations/info/vatuek.h"
#include "vatdeclarations/tests/infotest.h"

namespace {

class InfoPdfTest : public InfoTest {
 protected:
  void Header(InfoHeader& h, int year, int month) {
    h.firmId = kFirm;
    h.year = year;
    h.firstMonth = h.lastMonth = month;
    ASSERT_TRUE(LoadInfoTaxpayer(kFirm, h, false));
    h.firstName = "Anna";
    h.surname = "Nowak";
    h.fillDate = D(year, month, 28);
  }
  static std::string Hu(int i) { return "HU" + std::to_string(10000000 + i); }

  // The produced PDF: checked, its text, its pages.
  std::string Produced(int& pages) {
    const std::string path = LastProduced();
    pages = PageCount(path);
    return PdfText(path);
  }
};

TEST_F(InfoPdfTest, DrawnFormsRunOverPagesWithTheirFootersAndPassTheCheck) {
  struct Case {
    const char* name;
    int rows;
    int pages;
  } cases[] = {{"VAT-UE(5)", 3, 2}, {"VAT-UE(5)", 60, 3}, {"VAT-UE(4)", 60, 3},
               {"VAT-UEK(5)", 30, 3}, {"VAT-UEK(4)", 30, 3}};
  for (const Case& c : cases) {
    const std::string form = c.name;
    const bool fifth = form.find("(5)") != std::string::npos;
    bool made = false;
    if (form.rfind("VAT-UEK", 0) == 0) {
      VatUekForm f;
      f.fifth = fifth;
      Header(f.h, fifth ? 2021 : 2018, 6);
      f.edition = fifth ? 5 : 3;
      for (int i = 0; i < c.rows; ++i)
        f.parts[i % 3].Append(VatUekRow{Hu(i), 0, 3, Zloty(i), Zloty(i + 1)});
      made = PrintVatUekPdf(f);
    } else {
      VatUeForm f;
      f.fifth = fifth;
      Header(f.h, fifth ? 2021 : 2018, 6);
      f.edition = fifth ? 5 : 3;
      for (int i = 0; i < c.rows; ++i)
        f.parts[static_cast<std::size_t>(i % 3)].Add(Hu(i), Zloty(i), i % 2);
      made = PrintVatUePdf(f);
    }
    ASSERT_TRUE(made) << c.name << " " << answers.lastText();
    int pages = 0;
    const std::string text = Produced(pages);
    EXPECT_EQ(pages, c.pages) << c.name << c.rows;
    EXPECT_NE(text.find(std::to_string(c.pages) + " /" + std::to_string(c.pages)), std::string::npos)
        << c.name;
    EXPECT_NE(text.find(fifth ? "CALL-OFF STOCK" : "PRZED WYPEŁNIENIEM"), std::string::npos) << c.name;
    EXPECT_NE(text.find("Testowa Spółka z o.o."), std::string::npos) << c.name;
  }
  EXPECT_EQ(TheProducedFiles().Files().front().title, "VAT-UEK za CZE.2018");
}

TEST_F(InfoPdfTest, TheDrawnVat27CarriesItsBuyersSumsAndSignature) {
  Vat27Form f;
  Header(f.h, 2021, 6);
  f.h.isNew = true;
  f.edition = 1;
  for (int i = 0; i < 31; ++i)
    f.lists[0].AddComputed(ValidNip(i * 7), "Alfa " + std::to_string(i), Zloty(1));
  f.lists[0].AddComputed("7740001454", "Beta", Zloty(2, 50));
  f.lists[1].AddComputed("1234563218", "Gamma", Zloty(100));
  ASSERT_TRUE(PrintVat27Pdf(f));
  int pages = 0;
  const std::string text = Produced(pages);
  EXPECT_EQ(pages, 2);
  EXPECT_NE(text.find("33,50"), std::string::npos);  // the sum of section C
  EXPECT_NE(text.find("E. PODPIS PODATNIKA"), std::string::npos);
  EXPECT_EQ(TheProducedFiles().Files().front().title, "VAT-27 za CZE.2021");
  // A wrong NIP stops the printout before anything is made.
  const std::size_t before = TheProducedFiles().Files().size();
  f.lists[1].AddComputed("5260250275", "Zły", Zloty(1));
  EXPECT_FALSE(PrintVat27Pdf(f));
  EXPECT_EQ(answers.lastText(), "Niepoprawny NIP nabywcy");
  EXPECT_EQ(TheProducedFiles().Files().size(), before);
}

}  // namespace
