// A value another program or a damaged disk left in the firm's file, which
// its field cannot hold or the program cannot take, stops every total that
// reads it with its message, naming it, and the total stores, builds and
// prints nothing. A total that does not read the value comes out whole.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <tuple>

#include "base/report/reportdata.h"
#include "docgen/callbacks.h"
#include "documents/sums/monthsums.h"
#include "jpk/tests/jpktest.h"
#include "ledger/print/summaries.h"
#include "ledger/print/taxbookprint.h"
#include "platform/testing/foreignwrite.h"
#include "ledger/analyses/selection.h"
#include "ledger/baddebts/baddebts.h"
#include "platform/testing/timelimit.h"
#include "vatdeclarations/vat7/vat7form.h"
#include "vatdeclarations/vat7/vat7reading.h"
#include "vatregisters/print/purchaseregisters.h"
#include "vatregisters/print/salesregister.h"
#include "vatregisters/print/vatsummaries.h"

namespace {

enum class Command {
  kMonthSums,
  kJpkV7,
  kVat7,
  kTaxBook,
  kBookSummary,
  kSalesRegister,
  kUnpaidReceivables,
  kPurchaseRegister,
  kSalesSummary,
  kCashRevenue,
  kVehicleExpenseVat,
  kBookSelection,
  kSalesSelection,
  kPurchaseSelection,
  kMonthEnd,
};

const char* const kCommandNames[] = {"MonthSums",     "JpkV7",          "Vat7",
                                     "TaxBook",       "BookSummary",    "SalesRegister",
                                     "UnpaidReceivables", "PurchaseRegister", "SalesSummary",
                                     "CashRevenue",   "VehicleExpenseVat", "BookSelection",
                                     "SalesSelection", "PurchaseSelection", "MonthEnd"};

// The VAT-7 of March 2024 of a firm, to be computed.
Vat7Form MarchVat7(std::int32_t firmId) {
  Vat7Form form;
  form.firmId = firmId;
  form.year = 2024;
  form.firstMonth = form.lastMonth = 3;
  form.edition = Vat7EditionForPeriod(2024, 3);
  return form;
}

// March 2024: a sale (document 1, FV/1/2024, 1 000,00 + 230,00 on the 5th)
// and a purchase (document 2, Z/7, 200,00 + 46,00 on the 7th), each with its
// book row and register line; the commands that read them.
class TotalsTest : public JpkTest {
 protected:
  TotalsTest() {
    SaveDocs({SaleDoc(D(2024, 3, 5), "FV/1/2024", 1000, 230),
              PurchaseDoc(D(2024, 3, 7), "Z/7", 200, 46)},
             3, 2024);
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
    oldShow_ = SetReportShowHandler([this](ReportContent c) { shown_.push_back(std::move(c)); });
  }
  ~TotalsTest() override {
    quorin::SetOpenFileHandler(oldOpen_);
    SetReportShowHandler(oldShow_);
  }

  static std::string FileBytes() { return ReadFile(GetFirmDatabasePath(kFirm)); }

  // The sums of the months stored.
  static void StoreSums(int first, int last) {
    MonthSumsArray sums(kFirm, 2024, first, last);
    EXPECT_TRUE(sums.Compute(false));
  }

  // Runs the command; whether it succeeded (a printout: opened its file).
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
        Vat7Form form = MarchVat7(kFirm);
        return ComputeVat7FromRegisters(form);
      }
      // A month-end's: the VAT-7 keeping its reading, its JPK_V7 taking it.
      case Command::kMonthEnd: {
        Vat7Form form = MarchVat7(kFirm);
        Vat7Reading reading;
        if (!ComputeVat7FromRegisters(form, &reading)) return false;
        V7Document doc(kFirm, 2024, 3, false);
        doc.isNew = doc.rebuilt = true;
        return doc.BuildFromBooks(false, &reading);
      }
      case Command::kTaxBook:
        PrintTaxBookLayout1(kFirm, "Firma", 2024, 3);
        return !opened_.empty();
      case Command::kBookSummary:
        PrintBookSummaryRange(kFirm, {"Firma", "Prosta 5, 00-838 Warszawa", kNip, ""}, 0, 2024, 3,
                              3);
        return !opened_.empty();
      case Command::kSalesRegister:
        PrintSalesRegisterColumns(kFirm, 0, 0, 0, "Firma", 2024, 3, 3);
        return !opened_.empty();
      case Command::kUnpaidReceivables:
        PrintVatFromUnpaidReceivables(kFirm, "Firma", 2024, 3);
        return !opened_.empty();
      case Command::kPurchaseRegister:
        PrintVatFixedAssetRegister(kFirm, "Firma", 2024, 3, 3, false);
        return !opened_.empty();
      case Command::kSalesSummary:
        ReportSalesRegisterSummary({kFirm, "Firma", "Prosta 5, 00-838 Warszawa", kNip, ""}, 2024,
                                   3, 3);
        return !opened_.empty();
      // The reports: shown.
      case Command::kCashRevenue:
        ReportCashMethodRevenue(kFirm, 0, 0, 0, "Firma", 2024, 3);
        return !shown_.empty();
      case Command::kVehicleExpenseVat:
        ReportVehicleExpenseVat(kFirm, regkind::kBookVat, 0, 0, "Firma", 2024, 3);
        return !shown_.empty();
      case Command::kBookSelection:
      case Command::kSalesSelection:
      case Command::kPurchaseSelection: {
        SelectionCriteria c;
        c.start = MakePackedDate(2024, 3, 1);
        c.end = MakePackedDate(2024, 3, 31);
        c.source = command == Command::kBookSelection    ? 1
                   : command == Command::kSalesSelection ? 2
                                                         : 3;
        SelectDocumentsByCriteria(kFirm, "Firma", true, true, 0, 0, c);
        return !shown_.empty();
      }
    }
    return false;
  }

  // Applies the damage, runs the command and checks the outcome: with told
  // empty, success and no message; else failure, told alone and the firm's
  // file and the produced files as they were.
  void Expect(const std::string& damage, Command command, const std::string& told) {
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(GetFirmDatabasePath(kFirm), damage), "");
    const std::string before = FileBytes();
    const std::size_t asked = answers.asked().size();
    bool ok;
    {
      // Read as another value, a key of the walk could lead back to its own
      // row for ever.
      const kalder::testing::TimeLimit limit(std::chrono::seconds(30), damage);
      ok = Run(command);
    }
    if (told.empty()) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(answers.asked().size(), asked) << answers.lastText();
      return;
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), told);
    EXPECT_TRUE(FileBytes() == before) << "the firm's file changed";
  }

  std::vector<std::string> opened_;
  std::vector<ReportContent> shown_;

 private:
  quorin::OpenFileHandler oldOpen_;
  ReportShowHandler oldShow_;
};

const std::string kDamaged = "Błąd 3049 związany z bazą danych:\nUszkodzona wartość w tabeli ";
const std::string kNoIdIndex = "Błąd 3015 związany z bazą danych:\n'ID' nie jest indeksem w tej tabeli.";

// Values their fields cannot hold, each with the command that reads it (the
// month's sums stored).
struct Case {
  const char* damage;  // SQL another program ran on the firm's file
  Command command;
  const char* told;  // the message after "Błąd 3049 związany z bazą danych:\n"
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.damage; }

class DamagedValuesTest : public TotalsTest, public ::testing::WithParamInterface<Case> {
 protected:
  DamagedValuesTest() { StoreSums(1, 3); }
};

TEST_P(DamagedValuesTest, TheCommandStopsWithTheMessageAndWritesNothing) {
  const Case& c = GetParam();
  Expect(c.damage, c.command, std::string("Błąd 3049 związany z bazą danych:\n") + c.told);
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

// What a damage of the fixture's March 2024 stops: the month sums and all
// that compute them (the VAT-7, the JPK_V7 with its sums stale, the book's
// and the sales register's summaries), the JPK_V7 from its sums stored, the
// tax book's printout, the printouts of the sales register's lines (the
// register, the VAT from unpaid receivables) and of the purchase register's.
// An empty message: the command does not read the row and succeeds.
struct RowCase {
  const char* name;
  std::string damage;  // SQL another program ran on the firm's file
  std::string sums, jpk, book;
  // A column another program declared anew before the damage: table,
  // column, its new type.
  std::array<const char*, 3> redeclared{};
  std::string sales{};
  std::string purchases{};
};

std::ostream& operator<<(std::ostream& os, const RowCase& c) { return os << c.damage; }

// The sale FV/1/2024 (ID 1) whose packed columns do not read, named with
// its number where bin1 still reads; the registers' printouts name it in
// their own words.
RowCase Packed(const char* name, const char* column, const char* value) {
  const std::string doc = std::string("Dokument o identyfikatorze 1") +
                          (std::string(column) == "bin2" ? " (nr FV/1/2024)" : "") +
                          " jest uszkodzony lub nie można go odczytać, więc nie może być ujęty w ";
  RowCase c{name, std::string("UPDATE Ledger SET ") + column + " = " + value + " WHERE ID = 1",
            doc + "sumach za MAR.2024.", doc + "pliku JPK.", doc + "wydruku."};
  c.sales = "Dokument o identyfikatorze 1 jest uszkodzony i nie może być wydrukowany.";
  return c;
}

// A damaged value every total reading it names alike.
RowCase Value(const char* name, const std::string& damage, const std::string& told, bool jpk,
              bool book) {
  return {name, damage, kDamaged + told, jpk ? kDamaged + told : "", book ? kDamaged + told : ""};
}

// The case with the registers' printouts stopped by the value too: those of
// the sales lines, of the purchase lines.
RowCase Printed(RowCase c, bool sales, bool purchases) {
  const std::string told = c.sums;
  if (sales) c.sales = told;
  if (purchases) c.purchases = told;
  return c;
}

// A column declared anew, then the damage (none: every total whole).
RowCase Redeclared(const char* name, std::array<const char*, 3> column, const std::string& damage,
                   const std::string& told, bool jpk, bool book) {
  RowCase c =
      told.empty() ? RowCase{name, damage, "", "", ""} : Value(name, damage, told, jpk, book);
  c.redeclared = column;
  return c;
}

std::vector<RowCase> RowCases() {
  const std::string march6 = std::to_string(MakePackedDate(2024, 3, 6));
  return {
      Packed("Bin1OneByteShort", "bin1", "substr(bin1, 1, 254)"),
      Packed("Bin1OneByteLong", "bin1", "CAST(bin1 || X'00' AS BLOB)"),
      Packed("Bin1Empty", "bin1", "X''"),
      Packed("Bin1Null", "bin1", "NULL"),
      Packed("Bin2OneByteShort", "bin2", "substr(bin2, 1, 117)"),
      Packed("Bin2OneByteLong", "bin2", "CAST(bin2 || X'00' AS BLOB)"),
      Packed("Bin2Empty", "bin2", "X''"),
      Packed("Bin2Null", "bin2", "NULL"),
      // The sale's key gone: its book row and its sales line find no
      // document.
      {"LedgerIdNull", "UPDATE Ledger SET ID = NULL WHERE ID = 1",
       kDamaged + "Ledger pole ID rekord nr 1: „”", kDamaged + "Ledger pole ID rekord nr 1: „”",
       kDamaged + "pkpir pole doc_id rekord doc_id=1, reg_date=2024-03-05: „1”", {},
       kDamaged + "SR pole DocID rekord nr 1: „1”"},
      // A second row of the sale's ID, its unique index dropped: the month
      // sums meet both; the printouts that seek the documents by that index
      // find it gone; the JPK_V7 from stored sums and the tax book, which
      // look a document up by its ID, take the first.
      {"LedgerIdRepeated",
       "DROP INDEX \"Ledger.ID\"; INSERT INTO Ledger SELECT * FROM Ledger WHERE ID = 1",
       kDamaged + "Ledger pole ID rekord nr 1: „1”", "", "", {}, kNoIdIndex, kNoIdIndex},
      Printed(Value("SalesLineWithoutDocument",
                    "INSERT INTO SR (RegDate, DocOrd, DocID, RegAmt, Mask, RegNum) VALUES (" +
                        march6 + ", 0, 99, 1000000, 3, 2)",
                    "SR pole DocID rekord nr 2: „99”", true, false),
              true, false),
      Printed(Value("PurchaseLineWithoutDocument",
                    "INSERT INTO InputVAT (RegDate, DocID, PayAmt, RZ, RST, RZB) VALUES (" +
                        march6 + ", 98, 1000000, -1, 0, 0)",
                    "InputVAT pole DocID rekord nr 2: „98”", true, false),
              false, true),
      Printed(Value("SalesLineDocIdNull", "UPDATE SR SET DocID = NULL",
                    "SR pole DocID rekord nr 1: „”", true, false),
              true, false),
      Value("BookRowWithoutDocument", "UPDATE pkpir SET doc_id = 97 WHERE doc_id = 2",
            "pkpir pole doc_id rekord doc_id=97, reg_date=2024-03-07: „97”", false, true),
      Value("BookRowDocIdNull", "UPDATE pkpir SET doc_id = NULL WHERE doc_id = 1",
            "pkpir pole doc_id rekord nr 1: „”", false, true),
      // A null amount no save writes (an older program's overflow): a
      // damaged value, not a zero.
      Value("BookRowAmountNull", "UPDATE pkpir SET reg_amt = NULL WHERE doc_id = 1",
            "pkpir pole reg_amt rekord doc_id=1, reg_date=2024-03-05: „”", false, true),
      Printed(Value("SalesLineAmountNull", "UPDATE SR SET RegAmt = NULL",
                    "SR pole RegAmt rekord nr 1: „”", true, false),
              true, false),
      Printed(Value("PurchaseLineAmountNull", "UPDATE InputVAT SET PayAmt = NULL",
                    "InputVAT pole PayAmt rekord nr 1: „”", true, false),
              false, true),
      Value("BookRowDateNull", "UPDATE pkpir SET reg_date = NULL WHERE doc_id = 2",
            "pkpir pole reg_date rekord nr 2: „”", false, true),
      Value("BookRowDateText", "UPDATE pkpir SET reg_date = '05.03.2024' WHERE doc_id = 1",
            "pkpir pole reg_date rekord doc_id=1, reg_date=05.03.2024: „05.03.2024”", false, true),
      // The tax book takes the book row's date, not the document's.
      Value("DocumentDateNull", "UPDATE Ledger SET DocDate = NULL WHERE ID = 2",
            "Ledger pole DocDate rekord ID=2: „”", true, false),
      Printed(Value("DocumentDateText", "UPDATE Ledger SET DocDate = '05.03.2024' WHERE ID = 2",
                    "Ledger pole DocDate rekord ID=2: „05.03.2024”", true, true),
              false, true),
      Printed(Value("SalesLineDateNull", "UPDATE SR SET RegDate = NULL",
                    "SR pole RegDate rekord nr 1: „”", true, false),
              true, false),
      // A line of April, where the walks by date end.
      Printed(Value("PurchaseLineDateText",
                    "UPDATE InputVAT SET RegDate = '07.03.2024'; INSERT INTO InputVAT (RegDate, "
                    "DocID, PayAmt, RZ, RST, RZB) VALUES (" +
                        std::to_string(MakePackedDate(2024, 4, 7)) + ", 2, 1000000, -1, 0, 0)",
                    "InputVAT pole RegDate rekord nr 1: „07.03.2024”", true, false),
              false, true),
      // Columns another program declared with another type: their values
      // read whole as before, and one that does not stops the totals.
      Redeclared("DocumentDateDeclaredText", {"Ledger", "DocDate", "TEXT"}, "", "", false, false),
      Printed(Redeclared("DocumentDateDeclaredTextNotADate", {"Ledger", "DocDate", "TEXT"},
                         "UPDATE Ledger SET DocDate = '" + march6 + ".5' WHERE ID = 2",
                         "Ledger pole DocDate rekord ID=2: „" + march6 + ".5”", true, true),
              false, true),
      Redeclared("GtuDeclaredReal", {"Ledger", "GTU", "REAL"}, "", "", false, false),
      Redeclared("BookAmountDeclaredText", {"pkpir", "reg_amt", "TEXT"}, "", "", false, false),
      Redeclared("BookAmountDeclaredTextNotAnAmount", {"pkpir", "reg_amt", "TEXT"},
                 "UPDATE pkpir SET reg_amt = '1000,00' WHERE doc_id = 1",
                 "pkpir pole reg_amt rekord doc_id=1, reg_date=2024-03-05: „1000,00”", false, true),
  };
}

// Rows the program cannot take, through every command: the month sums and
// all that compute them (the VAT-7, the JPK_V7, a month-end's VAT-7 and
// JPK_V7 of its reading, the book's summary) with
// the month's sums stale, the JPK_V7 with them stored before the damage,
// the tax book's printout (January's and February's sums, its year-to-date
// base, stored).
class UnreadableRowsTest
    : public TotalsTest,
      public ::testing::WithParamInterface<std::tuple<RowCase, Command, bool>> {
 protected:
  UnreadableRowsTest() { StoreSums(1, 2); }
};

TEST_P(UnreadableRowsTest, TheTotalStopsNamingTheRowOrComesOutWhole) {
  const auto& [c, command, sumsStored] = GetParam();
  if (sumsStored) StoreSums(3, 3);
  if (c.redeclared[0]) {
    ASSERT_EQ(kalder::testing::RedeclareColumn(GetFirmDatabasePath(kFirm), c.redeclared[0],
                                               c.redeclared[1], c.redeclared[2], true),
              "");
  }
  switch (command) {
    case Command::kTaxBook:
      return Expect(c.damage, command, c.book);
    case Command::kSalesRegister:
    case Command::kUnpaidReceivables:
      return Expect(c.damage, command, c.sales);
    case Command::kPurchaseRegister:
      return Expect(c.damage, command, c.purchases);
    default:
      return Expect(c.damage, command, sumsStored ? c.jpk : c.sums);
  }
}

std::string RowCaseName(const ::testing::TestParamInfo<std::tuple<RowCase, Command, bool>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" +
         kCommandNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Damages, UnreadableRowsTest,
                         ::testing::Combine(::testing::ValuesIn(RowCases()),
                                            ::testing::Values(Command::kMonthSums, Command::kVat7,
                                                              Command::kJpkV7, Command::kMonthEnd,
                                                              Command::kTaxBook,
                                                              Command::kBookSummary,
                                                              Command::kSalesRegister,
                                                              Command::kUnpaidReceivables,
                                                              Command::kPurchaseRegister,
                                                              Command::kSalesSummary),
                                            ::testing::Values(false)),
                         RowCaseName);
INSTANTIATE_TEST_SUITE_P(DamagesSumsStored, UnreadableRowsTest,
                         ::testing::Combine(::testing::ValuesIn(RowCases()),
                                            ::testing::Values(Command::kJpkV7),
                                            ::testing::Values(true)),
                         RowCaseName);

// The reports of the registers' and the book's rows, each a total of its
// rows: a row it cannot read stops it with its message and nothing is
// shown. They passed over it: the cash-method revenue a book row whose
// document is gone or of no date, the vehicle expenses a purchase line's.
struct ReportCase {
  std::string damage;  // SQL another program ran on the firm's file
  Command command;
  std::string told;  // the message after "Błąd 3049 związany z bazą danych:\n"
};

std::ostream& operator<<(std::ostream& os, const ReportCase& c) { return os << c.damage; }

class UnreadableReportRowsTest : public TotalsTest,
                                 public ::testing::WithParamInterface<ReportCase> {};

TEST_P(UnreadableReportRowsTest, TheReportStopsNamingTheRowAndShowsNothing) {
  const ReportCase& c = GetParam();
  Expect(c.damage, c.command, "Błąd 3049 związany z bazą danych:\n" + c.told);
}

const ReportCase kReportCases[] = {
    {"UPDATE pkpir SET doc_id = 97 WHERE doc_id = 2", Command::kCashRevenue,
     "Uszkodzona wartość w tabeli pkpir pole doc_id rekord doc_id=97, reg_date=2024-03-07: „97”"},
    {"UPDATE pkpir SET doc_id = NULL WHERE doc_id = 1", Command::kCashRevenue,
     "Uszkodzona wartość w tabeli pkpir pole doc_id rekord nr 1: „”"},
    {"UPDATE pkpir SET reg_date = '05.03.2024' WHERE doc_id = 1", Command::kCashRevenue,
     "Uszkodzona wartość w tabeli pkpir pole reg_date rekord doc_id=1, reg_date=05.03.2024: "
     "„05.03.2024”"},
    {"INSERT INTO InputVAT (RegDate, DocID, PayAmt, RZ, RST, RZB) VALUES (" +
         std::to_string(MakePackedDate(2024, 3, 6)) + ", 98, 1000000, -1, 0, 0)",
     Command::kVehicleExpenseVat, "Uszkodzona wartość w tabeli InputVAT pole DocID rekord nr 2: „98”"},
    {"UPDATE InputVAT SET RegDate = '07.03.2024'", Command::kVehicleExpenseVat,
     "Uszkodzona wartość w tabeli InputVAT pole RegDate rekord nr 1: „07.03.2024”"},
    // A null amount is no zero.
    {"UPDATE InputVAT SET PayAmt = NULL", Command::kVehicleExpenseVat,
     "Uszkodzona wartość w tabeli InputVAT pole PayAmt rekord nr 1: „”"},
    {"UPDATE pkpir SET reg_amt = NULL WHERE doc_id = 1", Command::kBookSelection,
     "Uszkodzona wartość w tabeli pkpir pole reg_amt rekord doc_id=1, reg_date=2024-03-05: „”"},
    {"UPDATE SR SET RegAmt = NULL", Command::kSalesSelection,
     "Uszkodzona wartość w tabeli SR pole RegAmt rekord nr 1: „”"},
    {"UPDATE InputVAT SET PayAmt = NULL", Command::kPurchaseSelection,
     "Uszkodzona wartość w tabeli InputVAT pole PayAmt rekord nr 1: „”"},
};

INSTANTIATE_TEST_SUITE_P(Damages, UnreadableReportRowsTest, ::testing::ValuesIn(kReportCases));

// The VAT-7's scans of the documents corrected under art. 89b and of the
// unpaid sales of the VAT-ZD reach documents of earlier months, whose sums
// are stored: one of them that cannot be read stops the declaration.
class UnreadableScanTest : public JpkTest {
 protected:
  // January's documents whose corrections fall in a month of 2024: a
  // purchase under art. 89b, a sale of the VAT-ZD.
  static Doc CorrectedPurchase(int month, const char* number, double net) {
    Doc d = PurchaseDoc(D(2024, 1, 10), number, net, net * 0.23);
    d.record.IVA = MonthIndex().Set(2024, month);
    return d;
  }
  static Doc CorrectedSale(int month, const char* number, double net) {
    Doc d = SaleDoc(D(2024, 1, 12), number, net, net * 0.23);
    d.record.VATZD = MonthIndex().Set(2024, month);
    return d;
  }
};

TEST_F(UnreadableScanTest, ADocumentOfTheScansThatCannotBeReadStopsTheVat7) {
  const Doc purchase = CorrectedPurchase(3, "Z/1", 1000);
  const Doc sale = CorrectedSale(3, "FV/2/2024", 500);
  const struct {
    const char* walk;
    Doc doc;
    const char* number;
  } cases[] = {{"art. 89b", purchase, "Z/1"}, {"VAT-ZD", sale, "FV/2/2024"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.walk);
    const std::int32_t id = SaveDocs({c.doc}, 1, 2024).at(0);
    MonthSumsArray sums(kFirm, 2024, 1, 3);
    ASSERT_TRUE(sums.Compute(false));
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(
                  GetFirmDatabasePath(kFirm),
                  "UPDATE Ledger SET bin2 = X'' WHERE ID = " + std::to_string(id)),
              "");
    const std::string before = ReadFile(GetFirmDatabasePath(kFirm));
    const std::size_t asked = answers.asked().size();
    Vat7Form form = MarchVat7(kFirm);
    EXPECT_FALSE(ComputeVat7FromRegisters(form));
    EXPECT_TRUE(form.zdComputed.empty());
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), "Dokument o identyfikatorze " + std::to_string(id) + " (nr " +
                                      c.number +
                                      ") jest uszkodzony lub nie można go odczytać, więc nie może "
                                      "być ujęty w deklaracji.");
    EXPECT_TRUE(ReadFile(GetFirmDatabasePath(kFirm)) == before) << "the firm's file changed";
    Sql("DELETE FROM Ledger WHERE ID = " + std::to_string(id));
    Sql("DELETE FROM SR WHERE DocID = " + std::to_string(id));
    Sql("DELETE FROM InputVAT WHERE DocID = " + std::to_string(id));
    Sql("DELETE FROM pkpir WHERE doc_id = " + std::to_string(id));
  }
}

// The VAT-7's and the JPK_V7's scans choose the documents by their
// correction months (IVA: art. 89b; VATZD: the VAT-ZD), index ranges of
// numbers: a text another program put there sorts after every number, lies
// in no month and stops them, named, with nothing stored or saved (they
// passed over it). The JPK_V7 does not scan the VAT-ZD months.
class CorrectionMonthTextTest : public UnreadableScanTest {};

TEST_F(CorrectionMonthTextTest, ATextForTheMonthStopsTheScansThatChooseByIt) {
  const std::uint16_t march = MonthIndex().Set(2024, 3);
  // With documents of April's corrections, where the walks end.
  const std::vector<std::int32_t> ids =
      SaveDocs({CorrectedPurchase(3, "Z/1", 1000), CorrectedSale(3, "FV/2/2024", 500),
                CorrectedPurchase(4, "Z/2", 100), CorrectedSale(4, "FV/3/2024", 100)},
               1, 2024);
  MonthSumsArray sums(kFirm, 2024, 1, 3);
  ASSERT_TRUE(sums.Compute(false));
  const struct {
    const char* column;
    std::int32_t id;
    bool jpk;  // whether the JPK_V7 reads it
  } cases[] = {{"IVA", ids.at(0), true}, {"VATZD", ids.at(1), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    const std::string id = std::to_string(c.id);
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(
                  GetFirmDatabasePath(kFirm),
                  std::string("UPDATE Ledger SET ") + c.column + " = 'marzec' WHERE ID = " + id),
              "");
    const std::string told = kDamaged + "Ledger pole " + c.column + " rekord ID=" + id + ": „marzec”";
    const std::string before = ReadFile(GetFirmDatabasePath(kFirm));
    std::size_t asked = answers.asked().size();
    Vat7Form form = MarchVat7(kFirm);
    EXPECT_FALSE(ComputeVat7FromRegisters(form));
    EXPECT_TRUE(form.zdComputed.empty());
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), told);

    asked = answers.asked().size();
    V7Document doc(kFirm, 2024, 3, false);
    doc.isNew = doc.rebuilt = true;
    EXPECT_EQ(doc.BuildFromBooks(false), !c.jpk);
    ASSERT_EQ(answers.asked().size(), asked + (c.jpk ? 1 : 0));
    if (c.jpk) {
      EXPECT_EQ(answers.lastText(), told);
    }
    EXPECT_TRUE(ReadFile(GetFirmDatabasePath(kFirm)) == before) << "the firm's file changed";
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(
                  GetFirmDatabasePath(kFirm), std::string("UPDATE Ledger SET ") + c.column +
                                                  " = " + std::to_string(march) + " WHERE ID = " + id),
              "");
  }
}

}  // namespace
