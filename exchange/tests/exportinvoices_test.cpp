#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "documents/shared/joblog.h"
#include "exchange/export/invoicefiles.h"
#include "exchange/tests/transferfixture.h"
#include "invoicing/model/invlineblock.h"

namespace kdx {
namespace exportinvoices_test {

namespace dao = platform::dao;

PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::unique_ptr<InvLine> MakeLine(std::uint16_t position, const char* code, const char* name) {
  auto l = std::make_unique<InvLine>();
  l->position = position;
  EXPECT_TRUE(EncodeLongDigits(*l, code));
  l->SetDescription(name);
  return l;
}

class InvoiceFiles : public FirmTables {
 protected:
  struct Correction {
    PackedDate date;
    std::int32_t number;
    std::vector<std::unique_ptr<InvLine>> lines;
  };
  // An Invoice row with its line block; its ID.
  std::int32_t AddInvoice(const FieldValues& values, std::vector<std::unique_ptr<InvLine>> lines,
                          std::vector<Correction> corrections = {}) {
    dao::CdbRecordset rs = db_.OpenRecordset("Invoice", dao::dbOpenTable);
    rs.AddNew();
    rs.SetField("series", "FV");
    rs.SetField("No", ++number_);
    for (const auto& [field, value] : values) rs.SetField(field, value);
    InvLineBlock block;
    LinePtrArray own;
    for (auto& l : lines) own.Append(std::move(l));
    EXPECT_TRUE(block.SetLines(own));
    for (Correction& c : corrections) {
      LinePtrArray changed;
      for (auto& l : c.lines) changed.Append(std::move(l));
      EXPECT_GE(block.AddCorrection(c.date, c.number, "", CAmount(), changed), 0);
    }
    block.WriteToRecord(rs);
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    const std::int32_t id = rs.GetField("ID").lVal();
    rs.Close();
    return id;
  }
  static dao::Variant DateOf(PackedDate p) {
    return DateValue(PackedYear(p), PackedMonth(p), PackedDay(p));
  }
  // The export of the invoices, its progress checked.
  void ExportAll() {
    RunProgress progress;
    progress.SetRange(11);
    ExportInvoices(db_, out_, progress);
    EXPECT_EQ(progress.position(), 11);
    for (const ExportTableLayout* layout :
         {&InvoicePaymentsLayout(), &PreviousAdvancesLayout(), &InvoiceNotesLayout()})
      ExportTable(db_, out_, *layout);
  }

  std::int32_t number_ = 0;
};

// An invoice in euro with its lines; the header's fields one by one.
TEST_F(InvoiceFiles, AnInvoiceAndItsLines) {
  CurrencyRate euro;
  euro.Set("EUR", 43215);
  auto first = MakeLine(1, "12345678901234", "Młotek\nduży");
  first->SetUnit("szt");
  first->price = CAmount::FromParts(10, 0);
  first->quantity = 1.5;
  first->rateCode = 1;
  first->fromStock = 1;
  first->SetClassification("25.73.30");
  first->SetAccount("701");
  first->gtu = 6;
  first->annex15 = 1;
  auto second = MakeLine(2, "U1", "Usługa");
  second->rateCode = 3;
  second->exemptKind = 1;
  second->SetExemptText("art. 43 ust. 1");
  std::vector<std::unique_ptr<InvLine>> lines;
  lines.push_back(std::move(first));
  lines.push_back(std::move(second));
  const std::int32_t id = AddInvoice({{"per", std::int16_t{2024}},
                                      {"Type", std::int16_t{0}},
                                      {"typex", std::uint8_t{1}},
                                      {"NoSuffix", "/24"},
                                      {"DocDate", DateValue(2024, 3, 15)},
                                      {"AgeDate", DateValue(2024, 3, 29)},
                                      {"ShipDate", DateValue(2024, 3, 14)},
                                      {"flags", 0x1A},
                                      {"ShipMonthly", true},
                                      {"Name", "Nabywca GmbH"},
                                      {"note1", std::string(255, 'n')},
                                      {"note2", "koniec"},
                                      {"PriceLevel", std::int16_t{2}},
                                      {"Discount", 2.5},
                                      {"TaxByItem", true},
                                      {"spare2", std::int16_t{0x0311}},
                                      {"country", "DE"},
                                      {"rola_odb", std::uint8_t{3}},
                                      {"DocAmt", Money(1500000)},
                                      {"spare1", Money(euro.ToStoredRaw())},
                                      {"Payment", std::int16_t{1}},
                                      {"Bal", true},
                                      {"BalDate", std::int32_t(D(2024, 4, 2))},
                                      {"VATN", "DE123"},
                                      {"doc_type", std::uint8_t{4}},
                                      {"proc", 0x1001},
                                      {"ref", "KSEF-1"},
                                      {"failure", "zła\nsesja"},
                                      {"P_15ZK", Money(-20000)}},
                                     std::move(lines));
  ExportAll();
  const auto header = Lines(Out("inv_hdr.tsv"));
  ASSERT_EQ(header.size(), 1u);
  const TsvFields h(header[0], kInvoiceHeaderColumns);
  const std::pair<int, std::string> fields[] = {{1, std::to_string(id)},
                                                {2, "FV"},
                                                {3, "2024"},
                                                {4, ""},
                                                {5, "1"},
                                                {6, "1"},
                                                {7, "/24"},
                                                {8, "2024-03-15"},
                                                {9, "2024-03-29"},
                                                {10, "2024-03-14"},
                                                {11, "2"},
                                                {12, "1"},
                                                {13, "Nabywca GmbH"},
                                                {19, std::string(255, 'n') + "koniec"},
                                                {22, "2"},
                                                {23, "25000"},
                                                {24, "1"},
                                                {25, "3"},
                                                {26, "DE"},
                                                {27, "3"},
                                                {28, "15000"},
                                                {29, "EUR"},
                                                {30, "4321"},
                                                {31, "5"},
                                                {32, ""},
                                                {34, "1"},
                                                {35, ""},
                                                {36, "2024-04-02"},
                                                {37, "DE123"},
                                                {39, ""},
                                                {40, std::to_string(id)},
                                                {44, ""},
                                                {45, "1"},
                                                {46, "1"},
                                                {47, "1"},
                                                {48, "1"},
                                                {49, "4"},
                                                {50, ""},
                                                {51, "1001"},
                                                {52, "KSEF-1"},
                                                {57, "z\xB3\x61\xFFsesja"},
                                                {59, "-200"}};
  for (const auto& [n, expected] : fields) EXPECT_EQ(h.Raw(n - 1), expected) << "field " << n;
  // Not issued offline and no correction: the FA file (60) and the
  // correction's kind (61) empty, so the line ends at the 59th.
  EXPECT_EQ(h.found(), 59);
  const std::string i = std::to_string(id);
  EXPECT_EQ(Out("inv_lin.tsv"), i +
                                    "\t1\t12345678901234\tM\xB3otek\xFF"
                                    "du\xBFy\tszt\t1000\t15000\t1\t1\t25.73.30\t\t701\t6"
                                    "\t\t\t\t1\r\n" +
                                    i +
                                    "\t2\tU1\tUs\xB3uga\t\t\t\t3\t\t\t\t\t\t1\tart. 43 ust. 1\r\n");
}

// The original and applied-to invoices, the settlement date and where a
// correction's lines come from.
TEST_F(InvoiceFiles, CorrectionsOriginalsAndSettlements) {
  const PackedDate corrected = D(2024, 5, 6);
  std::vector<std::unique_ptr<InvLine>> own;
  own.push_back(MakeLine(1, "A", "pierwotna"));
  own.back()->SetClassification("10.1");
  std::vector<Correction> corrections;
  corrections.push_back({corrected, 100, {}});
  corrections.back().lines.push_back(MakeLine(1, "A", "po korekcie"));
  const std::int32_t plain = AddInvoice(
      {{"Type", std::int16_t{0}}, {"DocDate", DateValue(2024, 5, 1)}, {"Bal", true}}, {});
  const std::int32_t base = AddInvoice({{"Type", std::int16_t{0}},
                                        {"ApplyToID", 77},
                                        {"CorrCnt", std::uint8_t{1}},
                                        {"DocDate", DateValue(2024, 5, 2)},
                                        {"Bal", false},
                                        {"BalDate", 5}},
                                       std::move(own), std::move(corrections));
  // Its number is the key of its entry in the corrected invoice.
  number_ = 99;
  const std::int32_t correction = AddInvoice(
      {{"Type", std::int16_t{2}}, {"ApplyToID", base}, {"DocDate", DateOf(corrected)}}, {});
  const std::int32_t orphan = AddInvoice(
      {{"Type", std::int16_t{2}}, {"ApplyToID", 999}, {"DocDate", DateValue(2024, 5, 7)}}, {});
  const std::int32_t advanceCorrection = AddInvoice({{"Type", std::int16_t{-1}},
                                                     {"typex", std::uint8_t{2}},
                                                     {"ApplyToID", plain},
                                                     {"DocDate", DateValue(2024, 5, 8)}},
                                                    {});
  const std::int32_t advance = AddInvoice(
      {{"Type", std::int16_t{-1}}, {"ApplyToID", 5}, {"DocDate", DateValue(2024, 5, 9)}}, {});
  const std::int32_t margin = AddInvoice({{"Type", std::int16_t{1}},
                                          {"ApplyToID", 5},
                                          {"DocDate", DateValue(2024, 5, 10)},
                                          {"Bal", true},
                                          {"BalDate", std::int32_t(D(2024, 6, 1))}},
                                         {});
  const std::int32_t other = AddInvoice({{"Type", std::int16_t{5}}, {"ApplyToID", 7}}, {});
  ExportAll();
  struct Case {
    std::int32_t id;
    std::string original, appliedTo, settled;
  } cases[] = {
      {plain, "", std::to_string(plain), "2024-05-01"},
      {base, "77", std::to_string(base), ""},
      {correction, "77", std::to_string(base), "2024-05-06"},
      {orphan, "", "999", "2024-05-07"},
      {advanceCorrection, "", std::to_string(plain), "2024-05-08"},
      {advance, "", std::to_string(advance), "2024-05-09"},
      {margin, "", std::to_string(margin), "2024-06-01"},
      {other, "", "7", ""},
  };
  const auto header = Lines(Out("inv_hdr.tsv"));
  ASSERT_EQ(header.size(), std::size(cases));
  for (std::size_t n = 0; n < header.size(); ++n) {
    const TsvFields h(header[n], kInvoiceHeaderColumns);
    EXPECT_EQ(h.Raw(0), std::to_string(cases[n].id));
    EXPECT_EQ(h.Raw(38), cases[n].original) << n;
    EXPECT_EQ(h.Raw(39), cases[n].appliedTo) << n;
    EXPECT_EQ(h.Raw(35), cases[n].settled) << n;
  }
  // The corrected invoice's own line, then the correction's line from the
  // entry; the orphan has none.
  EXPECT_EQ(Out("inv_lin.tsv"), std::to_string(base) + "\t1\tA\tpierwotna\t\t\t\t\t\t10.1\r\n" +
                                    std::to_string(correction) + "\t1\tA\tpo korekcie\r\n");
}

// A margin invoice's lines carry the purchase price, not a code.
TEST_F(InvoiceFiles, MarginLinesCarryThePurchasePrice) {
  std::vector<std::unique_ptr<InvLine>> lines;
  lines.push_back(MakeLine(1, "K", "komis"));
  lines.back()->SetPurchasePrice(CAmount::FromParts(80, 0));
  AddInvoice({{"Type", std::int16_t{0}}, {"spare2", std::int16_t{0x28}}}, std::move(lines));
  ExportAll();
  const TsvFields h(Lines(Out("inv_hdr.tsv"))[0], kInvoiceHeaderColumns);
  EXPECT_EQ(h.Raw(43), "2");  // second-hand goods
  const TsvFields l(Lines(Out("inv_lin.tsv"))[0], kInvoiceLineColumns);
  EXPECT_EQ(l.Raw(9), "");
  EXPECT_EQ(l.Raw(10), "8000");
}

TEST_F(InvoiceFiles, PaymentsAdvancesAndNotes) {
  const std::int32_t id = AddInvoice({{"Type", std::int16_t{0}}}, {});
  AddRow(db_, "inv_pay",
         {{"inv_id", id},
          {"pay_date", DateValue(2024, 2, 1)},
          {"pay_amt", Money(1000000)},
          {"cy_code", "PLN"},
          {"xrate1", 10},
          {"xrate2", 10}});
  AddRow(db_, "inv_pay",
         {{"inv_id", id},
          {"pay_date", DateValue(2024, 2, 2)},
          {"pay_amt", Money(500000)},
          {"cy_code", "EUR"},
          {"xrate1", 43215},
          {"xrate2", 43002},
          {"method", std::uint8_t{2}}});
  AddRow(db_, "prev_adv",
         {{"inv_id", id},
          {"ord", std::int16_t{1}},
          {"full_no", "FZ/1/2024"},
          {"ref", "KSEF-9"},
          {"inv_date", DateValue(2024, 1, 5)}});
  AddRow(db_, "InvNotes",
         {{"cat", "Płatność"}, {"optional", false}, {"note1", "Zapłata\nprzelewem"}});
  AddRow(db_, "InvNotes", {{"cat", "Uwagi"}, {"optional", true}, {"note1", "dowolna"}});
  ExportAll();
  const std::string i = std::to_string(id);
  EXPECT_EQ(Out("inv_pay.tsv"),
            i + "\t2024-02-01\t10000\r\n" + i + "\t2024-02-02\t5000\tEUR\t4321\t5\t\t2\t43002\r\n");
  EXPECT_EQ(Out("prev_adv.tsv"), i + "\t2024-01-05\tFZ/1/2024\tKSEF-9\r\n");
  // The category as stored (UTF-8), the note in Windows-1250.
  EXPECT_EQ(Out("InvNotes.tsv"),
            "P\xC5\x82\x61tno\xC5\x9B\xC4\x87\tZap\xB3\x61ta\xFFprzelewem\t1\r\n"
            "Uwagi\tdowolna\r\n");
}

// One invoice that cannot be read is logged (and, with the Ctrl switch,
// shown); the next one is exported.
TEST_F(InvoiceFiles, AnUnreadableInvoiceIsLoggedAndShown) {
  for (const bool showErrors : {false, true}) {
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_);
    const std::int32_t bad = AddInvoice({{"Type", std::int16_t{0}}}, {});
    const std::int32_t good = AddInvoice({{"Type", std::int16_t{0}}}, {});
    if (showErrors) SetExportShowErrors();
    const int problems = JobLogProblemCount();
    const std::size_t shown = sandbox_.answers().asked().size();
    SetInvoiceReadProbe([bad](std::int32_t id) {
      if (id == bad) throw dao::CdbException(3021, "Uszkodzony rekord faktury");
    });
    ExportAll();
    SetInvoiceReadProbe(nullptr);
    const auto headers = Lines(Out("inv_hdr.tsv"));
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].rfind(std::to_string(good) + "\tFV\t", 0), 0u);
    EXPECT_EQ(JobLogProblemCount(), problems + 1);
    EXPECT_EQ(sandbox_.answers().asked().size(), shown + (showErrors ? 1 : 0));
    if (showErrors) {
      EXPECT_NE(sandbox_.answers().lastText().find("Uszkodzony rekord faktury"), std::string::npos);
    }
    db_.Execute("DELETE FROM Invoice");
  }
  const std::string log = Log();
  EXPECT_NE(log.find("Błąd odczytu pojedynczej faktury\r\nBłąd odczytu pojedynczej faktury\r\n"),
            std::string::npos)
      << log;
}

// No invoices: neither file, and the progress still moves by its eleven.
TEST_F(InvoiceFiles, NoInvoicesNoFiles) {
  ExportAll();
  for (const char* name :
       {"inv_hdr.tsv", "inv_lin.tsv", "inv_pay.tsv", "prev_adv.tsv", "InvNotes.tsv"})
    EXPECT_FALSE(HasOut(name)) << name;
}

}  // namespace exportinvoices_test
}  // namespace kdx
