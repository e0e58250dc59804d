#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/record/docrecord.h"
#include "documents/shared/joblog.h"
#include "exchange/export/documentfiles.h"
#include "exchange/tests/transferfixture.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
using kalder::testing::ReadFile;

PackedDate D(int y, int m, int d) { return MakePackedDate(y, m, d); }

// The fields joined as a line of the file, trailing empty ones cut.
std::string Line(std::vector<std::string> fields) {
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line + "\r\n";
}

class DocumentFiles : public FirmTables {
 protected:
  std::int32_t AddDocument(DocRecord r) {
    dao::CdbRecordset rs = db_.OpenRecordset("Ledger", dao::dbOpenTable);
    rs.AddNew();
    EXPECT_TRUE(r.WriteLedgerRow(rs, {}, false));
    rs.Update();
    rs.SetBookmark(rs.GetLastModified());
    const std::int32_t id = rs.GetField("ID").lVal();
    rs.Close();
    return id;
  }
  // A purchase in PLN of 100.00 net and 23.00 VAT.
  static DocRecord Purchase(PackedDate docDate, PackedDate vatDate, std::int32_t rz, bool npr) {
    DocRecord r;
    r.DocDate = docDate;
    r.DataVAT = vatDate;
    r.SetNumber("FZ/" + std::to_string(PackedYear(docDate)));
    r.inVat = 1;
    r.group = 2;
    r.netBasic = Grosze(10000);
    r.vatBasic = Grosze(2300);
    r.RZ = rz;
    r.NPR = npr;
    return r;
  }
  // The documents and the registers as the firm's export writes them.
  void ExportAll() {
    RunProgress progress;
    progress.SetRange(10);
    LazyTsvFile pr(out_ + "/pr.tsv");
    DocumentsLeftOut leftOut;
    ExportDocuments(db_, out_, kFirstRegisterDate, pr, progress, leftOut);
    ExportInputVat(db_, pr, leftOut);
    pr.Close();
    EXPECT_EQ(progress.position(), 10);
    ExportDocumentPayments(db_, out_, leftOut);
    ExportSalesRegister(db_, out_, kFirstRegisterDate, leftOut);
    ExportTaxBookRegister(db_, out_, leftOut);
  }
};

// Every field of a document, each set to a value of its own.
TEST_F(DocumentFiles, ADocumentCarriesEveryFieldOfItsRecord) {
  DocRecord r;
  r.DocDate = D(2024, 3, 15);
  r.DataVAT = D(2024, 3, 20);
  r.InvDate = D(2024, 3, 14);
  r.AgeDate = D(2024, 4, 14);
  r.receiptDate = D(2024, 3, 16);
  r.ord = 7;
  r.RZ = 1;
  r.RZB = 2;
  r.SetNumber("FV/1/2024/bardzo-długi-numer");
  r.SetContractorNip("1112223344");
  r.SetContractorName("Dostawca Sp. z o.o.");
  r.SetContractorAddress("ul. Długa 1, Kraków");
  r.SetAccount("402");
  r.SetDescription("Zakup towarów");
  r.SetRemarks("pilne");
  r.inBook = 1;
  r.inVat = 1;
  r.group = 2;
  r.subKind = 3;
  r.specialForm = 4;
  r.salesRelation = 2;
  r.deductVat = 1;
  r.lumpSumRate = 5;
  r.entryDate = D(2024, 3, 17);
  r.zeroRateArt129 = 1;
  r.netZero = Grosze(100);
  r.netExempt = Grosze(200);
  r.netBasic = Grosze(10000);
  r.vatBasic = Grosze(2300);
  r.netReduced = Grosze(1000);
  r.vatReduced = Grosze(80);
  r.netSuperReduced = Grosze(2000);
  r.vatSuperReduced = Grosze(100);
  r.netTaxi = Grosze(300);
  r.vatTaxi = Grosze(12);
  r.netFarmer = Grosze(400);
  r.vatFarmer = Grosze(28);
  r.netNotSubject = Grosze(500);
  r.totalAmount = Grosze(16920);
  r.bookAmount = Grosze(15000);
  r.freeColumnAmount = Grosze(-500);
  r.vatRateSet = 2;
  r.vatDueKind = 1;
  r.VATZD = 24290;
  r.IVA = 24291;
  r.jpkDocType = 3;
  r.proc = 0x82;
  r.GTU = 0x400;
  r.vatFlags = 0x7A;  // art. 100, triangular, fuel, vehicles, art. 28b
  r.docFlags = 0x28;  // art. 17, half to the book; an active VAT payer
  r.vehicleMode = 2;
  r.hasPayments = 1;
  r.SetRdDescription("Badania");
  r.spareLong = 77;
  r.xid = "X-1";
  r.sprz_kor = D(2024, 2, 1);
  r.cy_date = D(2024, 3, 14);
  r.cy_code = "EUR";
  r.xrate = 43215;
  r.ref = "1112223344-20240315-ABCDEF-12";
  r.np_zdrow = true;
  r.kaso_pit = true;
  const std::int32_t id = AddDocument(r);
  ExportAll();
  EXPECT_EQ(Out("ledger3.tsv"), Line({std::to_string(id),
                                      "2024-03-15",
                                      "2024-03-20",
                                      "2024-03-14",
                                      "2024-04-14",
                                      "2024-03-16",
                                      "7",
                                      "1",
                                      "",
                                      "1",  // 10
                                      "FV/1/2024/bardzo-d\xB3ugi-numer",
                                      "1112223344",
                                      "Dostawca Sp. z o.o.",
                                      "ul. D\xB3uga 1, Krak\xF3w",
                                      "402",
                                      "Zakup towar\xF3w",
                                      "pilne",
                                      "1",
                                      "1",
                                      "2",  // 20
                                      "3",
                                      "4",
                                      "2",
                                      "1",
                                      "",
                                      "5",
                                      "2024-03-17",
                                      "1",
                                      "100",
                                      "200",  // 30
                                      "10000",
                                      "2300",
                                      "1000",
                                      "80",
                                      "2000",
                                      "100",
                                      "300",
                                      "12",
                                      "400",
                                      "28",  // 40
                                      "500",
                                      "16920",
                                      "15000",
                                      "-500",
                                      "2",
                                      "1",
                                      "24290",
                                      "24291",
                                      "3",
                                      "82",  // 50
                                      "400",
                                      "2",
                                      "1",
                                      "1",
                                      "1",
                                      "1",
                                      "1",
                                      "1",
                                      "2",
                                      "1",  // 60
                                      "1",
                                      "Badania",
                                      "77",
                                      "X-1",
                                      "",
                                      "2024-02-01",
                                      "2024-03-14",
                                      "EUR",
                                      "43215",
                                      "1112223344-20240315-ABCDEF-12",
                                      "1",
                                      "1"}));
  // A document of 2024 leaves its purchase register to InputVAT.
  EXPECT_FALSE(HasOut("pr.tsv"));
}

// Which documents travel and which carry a purchase-register entry.
TEST_F(DocumentFiles, DocumentDatesAndTheirPurchaseEntries) {
  struct Case {
    PackedDate docDate, vatDate;
    std::int32_t rz;
    bool npr;
    bool inLedger;
    std::string pr;  // the pr.tsv line, or empty
  } cases[] = {
      {D(2009, 9, 30), D(2010, 3, 1), 1, false, false, ""},
      {D(2009, 10, 1), 0, 0, true, true, ""},
      {D(2012, 12, 15), D(2012, 12, 15), 1, false, true, "2012-12-15\t#\t12300\t1\r\n"},
      {D(2012, 12, 15), D(2013, 1, 2), 1, false, true, ""},
      {D(2012, 12, 15), D(2009, 12, 31), 1, false, true, ""},
      {D(2012, 12, 15), D(2012, 12, 15), 1, true, true, ""},
      {D(2012, 12, 15), D(2012, 12, 15), 0, false, true, ""},
      {D(2012, 2, 10), D(2012, 2, 30), 5, false, true, ""},  // logged
  };
  std::string ledgerIds, pr;
  for (const Case& c : cases) {
    const std::int32_t id = AddDocument(Purchase(c.docDate, c.vatDate, c.rz, c.npr));
    if (c.inLedger) ledgerIds += std::to_string(id) + ",";
    if (!c.pr.empty())
      pr += std::to_string(id).insert(0, c.pr.substr(0, c.pr.find('#'))) +
            c.pr.substr(c.pr.find('#') + 1);
  }
  ExportAll();
  std::string written;
  const std::string ledger = Out("ledger3.tsv");
  for (std::size_t at = 0; at < ledger.size(); at = ledger.find("\r\n", at) + 2)
    written += ledger.substr(at, ledger.find('\t', at) - at) + ",";
  EXPECT_EQ(written, ledgerIds);
  EXPECT_EQ(Out("pr.tsv"), pr);
  EXPECT_EQ(JobLogProblemCount(), 1);
  const std::string log = Log();
  // The impossible date is named by its parts.
  EXPECT_NE(log.find("Pominięto pozycję rejestru nabyć (dot. dokumentu nr FZ/2012 z dnia " +
                     FormatPackedDate(D(2012, 2, 10)) + ") z powodu błędnej daty: 2012-02-30"),
            std::string::npos)
      << log;
}

// The purchase register after the documents' entries; the payments, the
// sales register in groups and the book.
TEST_F(DocumentFiles, RegistersOfAFirm) {
  const std::int32_t old = AddDocument(Purchase(D(2012, 12, 31), D(2012, 12, 31), 5, false));
  AddRow(db_, "InputVAT",
         {{"RegDate", std::int32_t(D(2015, 3, 31))}, {"DocID", 120}, {"PayAmt", Money(1230000)}});
  AddRow(db_, "InputVAT", {{"RegDate", 0}, {"DocID", 121}, {"PayAmt", Money(10000)}, {"RZ", 1}});
  AddRow(db_, "InputVAT",
         {{"RegDate", std::int32_t(D(2014, 1, 2))},
          {"DocID", 119},
          {"PayAmt", Money(50000)},
          {"RZ", 1},
          {"RST", 2},
          {"RZB", 3}});
  const std::int32_t paid = AddDocument(Purchase(D(2024, 1, 10), D(2024, 1, 10), 0, true));
  const std::int32_t other = AddDocument(Purchase(D(2024, 1, 11), D(2024, 1, 11), 0, true));
  AddRow(db_, "doc_pay",
         {{"doc_id", paid},
          {"dt", DateValue(2024, 2, 1)},
          {"ord", std::int16_t{0}},
          {"cy_code", "PLN"},
          {"method", std::uint8_t{0}}});
  AddRow(db_, "doc_pay",
         {{"doc_id", paid},
          {"dt", DateValue(2024, 3, 1)},
          {"ord", std::int16_t{1}},
          {"amt", Money(2500000)},
          {"cy_code", "EUR"},
          {"xrate1", 43215},
          {"xrate2", 43002},
          {"method", std::uint8_t{2}}});
  AddRow(db_, "doc_pay",
         {{"doc_id", other},
          {"dt", DateValue(2024, 4, 1)},
          {"ord", std::int16_t{0}},
          {"amt", Money(100)},
          {"cy_code", ""},
          {"xrate1", 10},
          {"xrate2", 10}});
  const auto sr = [this](PackedDate date, int ord, int doc, std::int64_t amount, int mask,
                         int number) {
    AddRow(db_, "SR",
           {{"RegDate", std::int32_t(date)},
            {"DocOrd", ord},
            {"DocID", doc},
            {"RegAmt", Money(amount)},
            {"Mask", std::uint8_t(mask)},
            {"RegNum", number}});
  };
  sr(D(2009, 12, 31), 1, 1, 10000, 1, 1);  // before the first date
  sr(D(2024, 1, 5), 3, 30, 1000000, 1, 12);
  sr(D(2024, 1, 5), 3, 30, 230000, 2, 13);
  sr(D(2024, 1, 5), 3, 30, 50000, 3, 14);
  sr(D(2024, 1, 5), 4, 31, 40000, 3, 15);
  AddRow(db_, "pkpir",
         {{"reg_date", DateValue(2024, 1, 30)},
          {"doc_ord", 2},
          {"doc_id", 40},
          {"reg_no", 9},
          {"reg_amt", Money(10000)}});
  AddRow(db_, "pkpir", {{"reg_date", DateValue(2024, 1, 31)}, {"doc_ord", 1}, {"doc_id", 41}});
  ExportAll();
  EXPECT_EQ(Out("pr.tsv"), "2012-12-31\t" + std::to_string(old) +
                               "\t12300\t5\r\n"
                               "2014-01-02\t119\t500\t1\t2\t3\r\n"
                               "2015-03-31\t120\t12300\r\n");
  EXPECT_NE(Log().find("Pominięto pozycję rejestru nabyć (dot. dokumentu o ID 121) z powodu "
                       "błędnej daty: \r\n"),
            std::string::npos);
  const std::string p = std::to_string(paid), o = std::to_string(other);
  EXPECT_EQ(Out("doc_pay.tsv"), p + "\t2024-02-01\r\n" + p +
                                    "\t2024-03-01\t25000\t2\tEUR\t43215\t43002\r\n" + o +
                                    "\t2024-04-01\t1\t\t\t10\t10\r\n");
  EXPECT_EQ(Out("sr.tsv"),
            "2024-01-05\t3\t30\t12\t12800\t2300\t10000\r\n"
            "2024-01-05\t4\t31\t15\t400\r\n");
  EXPECT_EQ(Out("pkpir.tsv"), "2024-01-30\t2\t40\t9\t100\r\n2024-01-31\t1\t41\r\n");
}

// Registers without rows, or only with rows before the first date, leave no
// file; an unreadable document is logged, named and listed, and the others
// still travel.
TEST_F(DocumentFiles, EmptyRegistersAndAnUnreadableDocument) {
  AddRow(db_, "SR", {{"RegDate", std::int32_t(D(2009, 12, 31))}, {"DocID", 1}});
  AddDocument(Purchase(D(2024, 1, 10), D(2024, 1, 10), 0, true));
  const std::int32_t broken = AddDocument(Purchase(D(2024, 1, 11), D(2024, 1, 11), 0, true));
  db_.Execute("UPDATE Ledger SET bin1 = ? WHERE ID = ?", 0,
              {dao::Variant::Binary("\x01\x02", 2), dao::Variant::Long(broken)});
  ExportAll();
  for (const char* name : {"pr.tsv", "sr.tsv", "doc_pay.tsv", "pkpir.tsv"})
    EXPECT_FALSE(HasOut(name)) << name;
  const std::string ledger = Out("ledger3.tsv");
  EXPECT_EQ(std::count(ledger.begin(), ledger.end(), '\n'), 1);
  EXPECT_EQ(JobLogProblemCount(), 1);
  EXPECT_EQ(Out(kUnreadDocumentsFile), std::to_string(broken) + "\r\n");
  EXPECT_NE(Log().find("Nie odczytano dokumentu o identyfikatorze " + std::to_string(broken) +
                       "; pominięto go wraz z jego zapisami w księdze, rejestrach VAT i "
                       "płatnościami\r\n"),
            std::string::npos);
}

// The archive holds no row without its document: the book rows, register
// lines and payments of a document it leaves out (one that cannot be read,
// one older than the first it carries) are left out too; those of the
// documents it holds, and of none the firm has, travel as they stand.
TEST_F(DocumentFiles, TheRowsOfADocumentLeftOutAreLeftOutToo) {
  const std::int32_t kept = AddDocument(Purchase(D(2024, 1, 10), D(2024, 1, 10), 0, true));
  const std::int32_t older = AddDocument(Purchase(D(2009, 9, 30), D(2009, 9, 30), 0, true));
  const std::int32_t broken = AddDocument(Purchase(D(2024, 1, 11), D(2024, 1, 11), 0, true));
  db_.Execute("UPDATE Ledger SET bin1 = ? WHERE ID = ?", 0,
              {dao::Variant::Binary("\x01\x02", 2), dao::Variant::Long(broken)});
  constexpr std::int32_t kNone = 77;  // no document of the firm
  for (const std::int32_t id : {kept, older, broken, kNone}) {
    AddRow(db_, "pkpir", {{"reg_date", DateValue(2024, 1, 20)}, {"doc_ord", 0}, {"doc_id", id}});
    AddRow(db_, "SR", {{"RegDate", std::int32_t(D(2024, 1, 20))}, {"DocID", id},
                       {"RegAmt", Money(10000)}, {"Mask", std::uint8_t{3}}});
    AddRow(db_, "InputVAT", {{"RegDate", std::int32_t(D(2024, 1, 20))}, {"DocID", id},
                             {"PayAmt", Money(10000)}, {"RZ", 1}});
    // A payment needs its document (a relation of the tables).
    if (id != kNone)
      AddRow(db_, "doc_pay", {{"doc_id", id}, {"dt", DateValue(2024, 1, 20)},
                              {"ord", std::int16_t{0}}, {"cy_code", "PLN"}});
  }
  ExportAll();
  std::string pkpir, sr, pr;
  for (const std::int32_t id : {kept, kNone}) {
    const std::string i = std::to_string(id);
    pkpir += "2024-01-20\t\t" + i + "\r\n";
    sr += "2024-01-20\t\t" + i + "\t\t100\r\n";  // 1,00 in grosze
    pr += "2024-01-20\t" + i + "\t100\t1\r\n";
  }
  const std::string pay = std::to_string(kept) + "\t2024-01-20\r\n";
  EXPECT_EQ(Out("pkpir.tsv"), pkpir);
  EXPECT_EQ(Out("sr.tsv"), sr);
  EXPECT_EQ(Out("pr.tsv"), pr);
  EXPECT_EQ(Out("doc_pay.tsv"), pay);
}

// A register that fails is logged and ends its own file only; the next one
// is still written.
TEST_F(DocumentFiles, AFailingRegisterIsLoggedAndTheNextOneWritten) {
  AddRow(db_, "pkpir", {{"reg_date", DateValue(2024, 1, 31)}, {"doc_ord", 1}, {"doc_id", 41}});
  db_.Execute("DROP TABLE SR");
  db_.Execute("DROP TABLE InputVAT");
  ExportAll();
  EXPECT_EQ(Out("pkpir.tsv"), "2024-01-31\t1\t41\r\n");
  EXPECT_EQ(JobLogProblemCount(), 2);
  const std::string log = Log();
  EXPECT_NE(log.find("Błąd odczytu rejestru nabyć\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Błąd odczytu rejestru dostaw\r\n"), std::string::npos) << log;
}

// Through the firm's export: the files in its folder, and one unreadable
// document is enough to drop the line of a clean export.
TEST_F(DocumentFiles, TheFirmsExportCarriesThemAndLogsTheUnreadable) {
  const std::int32_t id = AddDocument(Purchase(D(2011, 5, 5), D(2011, 5, 5), 3, false));
  const std::int32_t broken = AddDocument(Purchase(D(2024, 1, 11), D(2024, 1, 11), 0, true));
  AddRow(db_, "pms", {{"mth", std::int16_t{24290}}, {"closed_doc", true}});
  AddRow(db_, "oss", {{"dt", DateValue(2024, 7, 1)}, {"trg", "DE"}});
  db_.Execute("UPDATE Ledger SET bin2 = ? WHERE ID = ?", 0,
              {dao::Variant::Binary("\x01", 1), dao::Variant::Long(broken)});
  db_.Close();
  CloseJobLog();
  ASSERT_TRUE(ExportDatabases({kOneFirm, "111-222-33-44", firm_, "Alfa", false}));
  db_ = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm_));
  const auto files = ArchiveFiles(archive_);
  const std::string b = "b\\" + std::to_string(firm_) + "\\";
  EXPECT_EQ(files.at(b + "pr.tsv"), "2011-05-05\t" + std::to_string(id) + "\t12300\t3\r\n");
  EXPECT_EQ(files.at(b + "ledger3.tsv").rfind(std::to_string(id) + "\t2011-05-05\t", 0), 0u);
  EXPECT_EQ(files.at(b + "pms.tsv"), "2024\t3\t\t1\r\n");
  EXPECT_EQ(files.at(b + "oss.tsv"), "2024-07-01\tDE\r\n");
  const std::string log = ReadFile(ExportLogPath(archive_));
  EXPECT_NE(log.find("Eksport firmy Alfa, NIP 111-222-33-44\r\nNie odczytano dokumentu o "
                     "identyfikatorze " + std::to_string(broken) +
                     " (nr FZ/2024); pominięto go wraz z jego zapisami w księdze, rejestrach VAT i "
                     "płatnościami\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(files.at(b + kUnreadDocumentsFile), std::to_string(broken) + "\tFZ/2024\r\n");
  EXPECT_EQ(log.find("eksport przebiegł prawidłowo"), std::string::npos) << log;
  EXPECT_EQ(sandbox_.progress().pos, sandbox_.progress().range);
}

TEST_F(DocumentFiles, MonthlySettingsAndSideRegisters) {
  AddRow(db_, "pms", {{"mth", std::int16_t{0}}});
  AddRow(db_, "pms",
         {{"mth", std::int16_t{24290}},
          {"closed_hr", true},
          {"pv0b", true},
          {"pv2", std::uint8_t{3}},
          {"pv1ed", Money(1234500)}});
  AddRow(db_, "payonact",
         {{"way", std::uint8_t{1}},
          {"VATN", "PL111"},
          {"pay_date", DateValue(2024, 5, 20)},
          {"pay_amt", Money(1000000)},
          {"cy_code", "PLN"},
          {"method", std::uint8_t{2}},
          {"xrate2", 10}});
  AddRow(db_, "payonact",
         {{"way", std::uint8_t{2}},
          {"VATN", "DE1"},
          {"pay_amt", Money(5000000)},
          {"cy_code", "EUR"},
          {"xrate2", 4322}});
  AddRow(db_, "payonact",
         {{"way", std::uint8_t{3}},
          {"VATN", "X"},
          {"pay_amt", Money(1000000)},
          {"cy_code", "PLN"},
          {"method", std::uint8_t{0}}});
  const std::string descr1(255, 'a');
  AddRow(db_, "oss",
         {{"dt", DateValue(2024, 7, 1)},
          {"trg", "DE"},
          {"vat", Money(190000)},
          {"net", Money(1000000)},
          {"rate", std::int16_t{1900}},
          {"goods", true},
          {"korekta", std::int16_t{-1}},
          {"descr1", descr1},
          {"descr2", "linia\ndruga"},
          {"src", "PL"},
          {"nip", "PL1112223344"},
          {"nipf", true}});
  // Another currency than euro goes as one column more.
  AddRow(db_, "oss",
         {{"dt", DateValue(2024, 7, 2)},
          {"trg", "CZ"},
          {"vat", Money(52500000)},
          {"net", Money(250000000)},
          {"rate", std::int16_t{2100}},
          {"cy_code", "CZK"}});
  for (const ExportTableLayout* layout :
       {&MonthlySettingsLayout(), &PaymentsOnAccountLayout(), &OssLayout()})
    ExportTable(db_, out_, *layout);
  EXPECT_EQ(Out("pms.tsv"), "0\t1\r\n2024\t3\t1\t\t\t1\t3\t12345\r\n");
  EXPECT_EQ(Out("payonact.tsv"),
            "1\tPL111\t2024-05-20\t10000\t\t\t\t\t2\r\n"
            "2\tDE1\t\t50000\tEUR\t432\t2\r\n"
            "3\tX\t\t10000\r\n");
  EXPECT_EQ(Out("oss.tsv"), "2024-07-01\tDE\t1900\t10000\t1900\t\t1\t65535\t" + descr1 +
                                "linia\xFF"
                                "druga\tPL\tPL1112223344\t1\r\n"
                                "2024-07-02\tCZ\t525000\t2500000\t2100\t\t\t\t\t\t\t\tCZK\r\n");
}

}  // namespace
}  // namespace kdx
