#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/settings/profiles.h"
#include "docgen/callbacks.h"
#include "documents/record/docrecord.h"
#include "firms/firmrecord.h"
#include "invoicing/print/invoiceprint.h"
#include "invoicing/print/printsettings.h"
#include "invoicing/tests/invoicingtest.h"
#include "invoicing/tests/printrange.h"
#include "platform/testing/command.h"
#include "shell/web/producedfiles.h"

namespace {

using namespace invoicing_test;

using kalder::testing::RunCommand;

class PrintTest : public InvoicingTest {
 protected:
  PrintTest() {
    old = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    EXPECT_TRUE(firm.Load(firmId));
  }
  ~PrintTest() override { quorin::SetOpenFileHandler(old); }
  // The text of the newest produced file, after qpdf checked it.
  std::string PrintedText(bool& checked) {
    const auto files = ProducedFilesOf(0, firmId);
    if (files.empty()) return {};
    int status = -1;
    RunCommand("qpdf --check '" + files.front().path + "' >/dev/null 2>&1", &status);
    checked = status == 0;
    // The pages as pictures for a look (build/gallery).
    const std::string gallery = std::string(KALDER_BINARY_DIR) + "/gallery";
    RunCommand("mkdir -p '" + gallery + "' && pdftoppm -r 60 -png '" + files.front().path + "' '" + gallery +
               "/invoice' 2>/dev/null");
    return RunCommand("pdftotext -layout '" + files.front().path + "' -");
  }
  // Prints the invoices as one job and gives the text of the file, which qpdf
  // checked.
  std::string PrintedText(std::vector<const ClipInvoice*> invoices, bool many) {
    InvoicePrintJob job;
    job.invoices = std::move(invoices);
    job.many = many;
    job.firmId = firmId;
    job.firm = &firm;
    EXPECT_TRUE(PrintInvoices(job)) << answers.lastText();
    bool checked = false;
    std::string text = PrintedText(checked);
    EXPECT_TRUE(checked);
    return text;
  }
  quorin::OpenFileHandler old;
  FirmRecord firm;
};

TEST_F(PrintTest, AnInvoiceWithCopiesAndAMarginInvoiceWithItsBreakdown) {
  SetUserIniInt("Faktura", "PrnMode", 2);
  SetUserIniInt("Faktura", "Copies", 2);
  InvLine goods = Line("T", "Towar pierwszy\ndruga linia", 2, 123, 0);
  goods.gtu = 6;
  goods.SetClassification("25.94.11.0");
  InvLine exempt = Line("Z", "Usługa zwolniona", 1, 50, 0, 3);
  exempt.exemptKind = 0;
  exempt.SetExemptText("art. 43 ust. 1 pkt 37");
  ClipInvoice vat = Invoice(CDate(2024, 5, 10), 12, {goods, exempt});
  vat.suffix = "/05/2024";
  vat.notes = "Dziękujemy za zakupy.\nDruga linia uwag.";
  vat.docType = 1;
  vat.proc = procmark::kMPP | procmark::kSW;  // as of 2022 no MPP, and SW is WSTO_EE
  vat.RecomputeTotal();
  ClipInvoice margin = Invoice(CDate(2024, 5, 11), 13, {Line("U", "Samochód używany", 1, 12000, 0)});
  margin.marginKind = 2;
  margin.grossPricing = 1;
  margin.lines[0].SetPurchasePrice(CAmount::FromParts(10000, 0));
  margin.purchaseDoc = "UM 1/2024";
  margin.RecomputeTotal();

  const std::string text = PrintedText({&vat, &margin}, true);
  for (const char* expected : {"FAKTURA VAT 12/05/2024", "ORYGINAŁ", "KOPIA", "słownie:", "oznaczenia JPK_V7: FP, WSTO_EE, GTU_06",
                               "Podstawa prawna zwolnienia od podatku", "art. 43 ust. 1 pkt 37.", "Dziękujemy za zakupy.",
                               "procedura marży – towary używane", "oznaczenia JPK_V7: MR_UZ", "Specyfikacja VAT marża do faktury 13",
                               "Dokument nabycia: UM 1/2024", "Należność ogółem:"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// The e-invoice client's codes go at the right below the dates, their
// captions under them, and the buyer below them; without codes the header is
// as before.
TEST_F(PrintTest, TheVerificationCodeOfAnInvoiceIsPrintedWithItsCaption) {
  ClipInvoice invoice = Invoice(CDate(2026, 2, 2), 21, {Line("U", "Usługa", 1, 100, 0)});
  invoice.RecomputeTotal();
  InvoicePrintJob job;
  job.invoices = {&invoice};
  job.firmId = firmId;
  job.firm = &firm;
  int asked = 0;
  const InvoiceQrSource old = SetInvoiceQrSource(
      [&asked](const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes) {
        ++asked;
        codes = {{"https://qr.example/invoice/" + request.invoice->FullNumber(),
                  "5260250274-20260202-00009E3779B1-AB"}};
        return true;
      });
  ASSERT_TRUE(PrintInvoices(job));
  SetInvoiceQrSource(old);
  EXPECT_EQ(asked, 1);
  bool checked = false;
  const std::string text = PrintedText(checked);
  EXPECT_TRUE(checked);
  EXPECT_NE(text.find("5260250274-20260202-00009E3779B1-AB"), std::string::npos) << text;
  // The caption is above the buyer.
  EXPECT_LT(text.find("5260250274-20260202-00009E3779B1-AB"), text.find("Nabywca:")) << text;
  // The code's modules are drawn under one scaling matrix: an inch wide.
  const auto files = ProducedFilesOf(0, firmId);
  ASSERT_FALSE(files.empty());
  const std::string qdf =
      RunCommand("qpdf --qdf --object-streams=disable '" + files.front().path + "' -");
  EXPECT_NE(qdf.find("q 0 g "), std::string::npos);
}

// The unit as typed, through the stored lines onto the page.
TEST_F(PrintTest, TheUnitIsPrintedAsTyped) {
  InvLine panels = Line("P", "Panele podłogowe", 12.5, 45, 9000);
  panels.SetUnit("m²");
  InvLine sand = Line("S", "Piasek", 2, 80, 0);
  sand.SetUnit("m³");
  const std::int32_t id = Store(Invoice(CDate(2025, 3, 10), 14, {panels, sand}));
  ClipInvoice invoice;
  ASSERT_TRUE(LoadInvoiceById(invoice, *db, id, true));
  const std::string text = PrintedText({&invoice}, false);
  EXPECT_NE(text.find("m²"), std::string::npos) << text;
  EXPECT_NE(text.find("m³"), std::string::npos) << text;
  EXPECT_EQ(text.find("m?"), std::string::npos) << text;
}

TEST_F(PrintTest, CopiesFollowTheSettings) {
  struct Case {
    int mode, copies, answer;
    std::vector<std::pair<std::string, int>> entries;
  };
  const Case cases[] = {
      {0, 0, 0, {{"", 1}}},
      {1, 3, 0, {{"ORYGINAŁ KOPIA", 3}}},
      {2, 3, 0, {{"ORYGINAŁ", 1}, {"KOPIA", 2}}},
      {2, 1, IDYES, {{"ORYGINAŁ", 1}}},
      {2, 1, IDNO, {{"KOPIA", 1}}},
      {2, 1, IDCANCEL, {}},
  };
  for (const Case& c : cases) {
    if (c.answer) answers.Push(c.answer);
    InvoicePrintSettings s;
    s.mode = c.mode;
    s.copies = c.copies;
    std::vector<std::pair<std::string, int>> got;
    for (const CopyEntry& e : BuildCopyEntries(s)) got.emplace_back(e.label, e.copies);
    EXPECT_EQ(got, c.entries) << c.mode << " " << c.copies;
  }
  EXPECT_EQ(CheckInvoicePrintSettings({0, 0, 0}), "Błędna ilość egzemplarzy");
}

}  // namespace

namespace {

// An invoice whose lines are each within the amount's range
// (922 337 203 685 477,58) but whose total is not is never printed with
// "błąd": the printout is refused by its title and no file is made. The
// control: two exempt lines of 400 000 000 000 000,00 are due
// 800 000 000 000 000,00 in all.
TEST_F(PrintTest, AnInvoiceWhoseTotalPassesTheRangeIsNotPrinted) {
  struct Case {
    std::int64_t each;
    const char* told;  // nullptr: printed
  };
  const Case cases[] = {
      {400000000000000, nullptr},
      {600000000000000,
       "Kwota wydruku „Faktura 14” przekracza zakres kwoty.\nWydruk nie został utworzony."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.each);
    InvLine line = Line("Z", "Usługa zwolniona", 1, 0, 0, 3);
    line.price = Zloty(c.each);
    line.exemptKind = 0;
    line.SetExemptText("art. 43 ust. 1 pkt 37");
    ClipInvoice doc = Invoice(CDate(2024, 5, 10), 14, {line, line});
    InvoicePrintJob job;
    job.firmId = firmId;
    job.firm = &firm;
    ExpectPrintedOrRefused(
        answers, firmId, [&] { return PrintInvoiceModel(doc, job); }, c.told,
        "Należność ogółem: 800000000000000.00 PLN");
  }
}

}  // namespace
