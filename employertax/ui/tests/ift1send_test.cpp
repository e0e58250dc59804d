// IFT-1(17) on the fake gateway: a failed sending keeps the form modified,
// so closing still warns.
#include <gtest/gtest.h>

#include "employertax/tests/yearlytest.h"
#include "employertax/ui/ift1dlg.h"
#include "employertax/ui/tests/sendtest.h"

namespace {

class Ift1SendTest : public EmployerSendTest {};

TEST_F(Ift1SendTest, AFailedSendingKeepsTheFormModifiedAndClosingWarns) {
  Ift1Data d;
  d.firmId = 7;
  d.employeeId = 12;
  d.year = 2024;
  d.annual = true;
  d.newForm = true;
  d.officeCode = "1471";
  d.officeName = "Urząd Skarbowy Warszawa-Mokotów";
  d.payer.natural = false;
  d.payer.nip = "5260250274";
  d.payer.fullName = "Przykładowa Spółka z o.o.";
  d.payerAddress = {"PL", "MAZOWIECKIE", "WARSZAWA", "WARSZAWA", "Polna", "1", "", "Warszawa", "00-001", {}};
  FillForeignRecipient(d.recipient);
  d.signerFirstName = "Anna";
  d.signerSurname = "Nowak";
  d.from = MakePackedDate(2024, 1, 1);
  d.to = MakePackedDate(2024, 12, 31);
  d.passed = d.filled = MakePackedDate(2025, 1, 15);
  d.lines[kIft1BillKind][0] = {CRatio(2000), CAmount(), A("1234.00"), A("246.80"), CAmount()};
  nsIFT1_17::IFT1Form form(d, true);
  ExpectFailedSending(form, [](QDialog&) {},
                      "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana");
}

}  // namespace
