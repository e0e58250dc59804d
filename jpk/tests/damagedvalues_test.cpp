// A value another program wrote into the firm's file that its field cannot
// hold stops the command that reads it with the damaged-value message, and
// the command writes nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "docgen/callbacks.h"
#include "documents/sums/monthsums.h"
#include "jpk/tests/jpktest.h"
#include "ledger/print/taxbookprint.h"
#include "platform/testing/foreignwrite.h"
#include "platform/testing/timelimit.h"
#include "vatdeclarations/vat7/vat7form.h"

namespace {

enum class Command { kMonthSums, kJpkV7, kVat7, kTaxBook };

struct Case {
  const char* damage;  // SQL another program ran on the firm's file
  Command command;
  const char* told;  // the message after "Błąd 3049 związany z bazą danych:\n"
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.damage; }

class DamagedValuesTest : public JpkTest, public ::testing::WithParamInterface<Case> {
 protected:
  // March 2024: a sale (document 1) and a purchase (document 2), the sums
  // of the year's months to March stored.
  DamagedValuesTest() {
    SaveDocs({SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230),
              PurchaseDoc(D(2024, 3, 7), "Z/7", 200, 46)},
             3, 2024);
    MonthSumsArray sums(kFirm, 2024, 1, 3);
    EXPECT_TRUE(sums.Compute(false));
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
  }
  ~DamagedValuesTest() override { quorin::SetOpenFileHandler(oldOpen_); }

  static std::string FileBytes() { return ReadFile(GetFirmDatabasePath(kFirm)); }

  // Runs the command; whether it reported success.
  bool Run(Command command) {
    switch (command) {
      case Command::kMonthSums: {
        MonthSumsArray sums(kFirm, 2024, 3, 3);
        return sums.Compute(false);
      }
      case Command::kJpkV7: {
        V7Document doc(kFirm, 2024, 3, false);
        doc.isNew = doc.rebuilt = true;
        return doc.BuildFromBooks(false);
      }
      case Command::kVat7: {
        Vat7Form form;
        form.firmId = kFirm;
        form.year = 2024;
        form.firstMonth = form.lastMonth = 3;
        form.edition = Vat7EditionForPeriod(2024, 3);
        return ComputeVat7FromRegisters(form);
      }
      case Command::kTaxBook:
        PrintTaxBookLayout1(kFirm, "Firma", 2024, 3);
        return !opened_.empty();
    }
    return false;
  }

  std::vector<std::string> opened_;

 private:
  quorin::OpenFileHandler oldOpen_;
};

TEST_P(DamagedValuesTest, TheCommandStopsWithTheMessageAndWritesNothing) {
  const Case& c = GetParam();
  ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(GetFirmDatabasePath(kFirm), c.damage), "");
  const std::string before = FileBytes();
  const std::size_t asked = answers.asked().size();
  bool ok;
  {
    // Read as another value, a key of the walk could lead back to its own
    // row for ever.
    const kalder::testing::TimeLimit limit(std::chrono::seconds(30), c.damage);
    ok = Run(c.command);
  }
  EXPECT_FALSE(ok);
  ASSERT_EQ(answers.asked().size(), asked + 1);
  EXPECT_EQ(answers.lastText(), std::string("Błąd 3049 związany z bazą danych:\n") + c.told);
  EXPECT_TRUE(FileBytes() == before) << "the firm's file changed";
}

// The damages of the month's documents and sums, each with the command that
// reads it.
const Case kCases[] = {
    {"UPDATE Ledger SET IVA = 65537 WHERE ID = 2", Command::kJpkV7,
     "Uszkodzona wartość w tabeli Ledger pole IVA rekord ID=2: „65537”"},
    {"UPDATE Ledger SET proc = '16abc' WHERE ID = 1", Command::kJpkV7,
     "Uszkodzona wartość w tabeli Ledger pole proc rekord ID=1: „16abc”"},
    {"UPDATE sums2 SET vat_podst = '9abc' WHERE dt = '2024-03-01'", Command::kJpkV7,
     "Uszkodzona wartość w tabeli sums2 pole vat_podst rekord dt=2024-03-01: „9abc”"},
    {"UPDATE sums2 SET vat_podst = 1e300 WHERE dt = '2024-03-01'", Command::kJpkV7,
     "Uszkodzona wartość w tabeli sums2 pole vat_podst rekord dt=2024-03-01: „1e+300”"},
    {"UPDATE sums2 SET vat_podst = '9abc' WHERE dt = '2024-03-01'", Command::kVat7,
     "Uszkodzona wartość w tabeli sums2 pole vat_podst rekord dt=2024-03-01: „9abc”"},
    {"UPDATE Ledger SET DataVAT = 45000.5 WHERE ID = 1; DELETE FROM sums2", Command::kMonthSums,
     "Uszkodzona wartość w tabeli Ledger pole DataVAT rekord ID=1: „45000.5”"},
    {"UPDATE Ledger SET VATZD = 70000 WHERE ID = 2; DELETE FROM sums2", Command::kMonthSums,
     "Uszkodzona wartość w tabeli Ledger pole VATZD rekord ID=2: „70000”"},
    {"UPDATE pkpir SET reg_amt = '5abc'", Command::kTaxBook,
     "Uszkodzona wartość w tabeli pkpir pole reg_amt rekord doc_id=1, reg_date=2024-03-05: „5abc”"},
};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedValuesTest, ::testing::ValuesIn(kCases));

}  // namespace
