// The filled PDF of every employer declaration's printout passes qpdf and
// carries the form's figures.
#include <gtest/gtest.h>

#include "edeclarations/tests/fakegateway.h"
#include "employertax/ift1/ift1old.h"
#include "employertax/ift1/ift1xml.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/pit4/pit4form.h"
#include "employertax/pit40/pit40xml.h"
#include "employertax/pit8ar/pit8arxml.h"
#include "employertax/tests/yearlytest.h"
#include "employertax/ui/tests/formpdf.h"

namespace {

class PrintedPdfTest : public FakeGatewayTest {};

TEST_F(PrintedPdfTest, EveryPrintoutMakesASoundPdf) {
  Pit4Form pit4;
  pit4.year = 2024;
  pit4.month = 3;
  pit4.payer.nip = "5260250274";
  pit4.payer.nameLine = "Stolarnia";
  pit4.Group(1) = {3, A("12345.67"), A("1234")};

  Pit4rData pit4r;
  pit4r.year = 2024;
  pit4r.variant = Pit4rRequiredVariant(2024);
  FillYearlyPayer(pit4r);
  pit4r.At(kWageAdvances, 2) = pit4r.At(kAdvanceSum, 2) = pit4r.At(kTaxCollected, 2) = A("4321");

  Pit8arData pit8ar;
  pit8ar.year = 2024;
  pit8ar.variant = Pit8arRequiredVariant(2024);
  FillYearlyPayer(pit8ar);
  pit8ar.ClearRows();
  pit8ar.At(Pit8arVariantAt(pit8ar.variant).nonResidentRow, 2) = A("4321");
  pit8ar.Recalc(2);

  Ift1Data ift1;
  ift1.year = 2024;
  ift1.payer.nip = "5260250274";
  FillForeignRecipient(ift1.recipient);
  ift1.from = MakePackedDate(2024, 1, 1);
  ift1.to = MakePackedDate(2024, 12, 31);
  ift1.lines[kIft1BillKind][0] = {CRatio(2000), CAmount(), A("4321.00"), A("864.20"), CAmount()};

  Ift1OldData ift1old;
  ift1old.year = 2021;
  ift1old.variant = Ift1OldVariantForYear(2021);
  ift1old.payer.nip = "5260250274";
  FillForeignRecipient(ift1old.recipient);
  ift1old.from = MakePackedDate(2021, 1, 1);
  ift1old.to = MakePackedDate(2021, 12, 31);
  ift1old.lines[2] = {CRatio(2000), CAmount(), A("4321.00"), A("864.20"), CAmount()};

  Pit40Data pit40;
  pit40.year = 2016;
  pit40.variant = 5;
  pit40.payer.nip = "5260250274";
  pit40.taxpayer.pesel = "44051401458";
  pit40.taxpayer.surname = "KOWALSKA";
  pit40.taxpayer.countryCode = "PL";
  pit40.SetAmount(5306, A("4321.00"));

  const struct {
    const char* symbol;
    std::function<bool(CMakeSth&)> write;
    const char* expected;
  } cases[] = {
      {"PIT-4", [&](CMakeSth& out) { return WritePit4Positions(pit4, out, kPit4PrintForm); }, "12345.67"},
      {"PIT-4R", [&](CMakeSth& out) { return WritePit4rPositions(pit4r, out, 0, ""); }, "4321"},
      {"PIT-8AR", [&](CMakeSth& out) { return WritePit8arPositions(pit8ar, out, 0, ""); }, "4321"},
      {"IFT-1", [&](CMakeSth& out) { return WriteIft1Positions(ift1, out, false, ""); }, "4321.00"},
      {"IFT-1", [&](CMakeSth& out) { return WriteIft1OldPositions(ift1old, out, false, ""); }, "4321.00"},
      {"PIT-40", [&](CMakeSth& out) { return WritePit40Positions(pit40, out, kPit11PrintForm, ""); }, "4321.00"},
  };
  for (const auto& c : cases) {
    const FilledPdf pdf = PrintFilledPdf({c.symbol, c.symbol, "", "", "", "", ""}, c.write);
    EXPECT_TRUE(pdf.printed) << c.symbol << ": " << ::testing::PrintToString(messages);
    EXPECT_TRUE(pdf.sound) << c.symbol;
    EXPECT_NE(pdf.text.find(c.expected), std::string::npos) << c.symbol << ": " << pdf.text;
    EXPECT_NE(pdf.text.find("5260250274"), std::string::npos) << c.symbol << ": " << pdf.text;
  }
}

}  // namespace
