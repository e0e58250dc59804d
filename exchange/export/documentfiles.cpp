#include "exchange/export/documentfiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "bank/currency/currencyrate.h"
#include "database/fields/fieldhelpers.h"
#include "documents/record/damageddoc.h"
#include "documents/shared/joblog.h"
#include "documents/shared/sharedrecords.h"
#include "exchange/kdx/codec.h"
#include "platform/win/folders.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

// Purchase-register marks were kept on the document until 2012.
constexpr int kLastYearOfDocumentMarks = 2012;

// A date for the log: the system's form, or the stored parts of an invalid
// one (which that form would leave empty, hiding what the line is about).
std::string LogDateText(PackedDate date) {
  if (date == 0 || IsValidPackedDate(date)) return FormatPackedDate(date);
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", PackedYear(date), PackedMonth(date),
                PackedDay(date));
  return text;
}

// 2 for 0E, 3 for 0F, else 1 for 0R and 0 for 0K.
int ZeroRateVariant(const DocRecord& doc) {
  if (doc.zeroRateKind == 1) return 2;
  if (doc.zeroRateKind == 2) return 3;
  return doc.zeroRateArt129 != 0 ? 1 : 0;
}

// 0 for an opening balance, 2 for art. 100, else 1.
int VatFlagsKind(std::uint8_t f) {
  if (BitSet(f, 0)) return 0;
  return BitSet(f, 1) ? 2 : 1;
}

void WritePurchaseLine(LazyTsvFile& pr, PackedDate date, std::int32_t docId, CAmount amount,
                       std::int32_t rz, std::int32_t rst, std::int32_t rzb) {
  TsvLine line;
  line.Date(date).Number(docId).Amount(amount).Integer(rz).Integer(rst).Integer(rzb);
  pr.Write(line);
}

// The purchase-register entry an older document carries itself.
void WriteDocumentPurchaseLine(const DocRecord& doc, PackedDate firstDate, LazyTsvFile& pr) {
  if (doc.NPR || doc.DataVAT == 0 || PackedYear(doc.DataVAT) > kLastYearOfDocumentMarks) return;
  if (static_cast<std::int32_t>(doc.DataVAT) < static_cast<std::int32_t>(firstDate)) return;
  if (doc.RZ == 0 && doc.RST == 0 && doc.RZB == 0) return;
  if (EncodeDate(doc.DataVAT).empty()) {
    JobLogProblem(
        "Pominięto pozycję rejestru nabyć (dot. dokumentu nr %s z dnia %s) z powodu błędnej daty: "
        "%s",
        doc.GetNumber().c_str(), LogDateText(doc.DocDate).c_str(),
        LogDateText(doc.DataVAT).c_str());
    return;
  }
  WritePurchaseLine(pr, doc.DataVAT, doc.ID, doc.GrossTotal(), doc.RZ, doc.RST, doc.RZB);
}

// A register step's database failure: one counted line, shown with the Ctrl
// switch; the lines written so far stay.
void LogRegisterFailure(const char* text, const dao::CdbException& e) {
  JobLogProblem("%s", text);
  ShowExportDbError(e);
}

}  // namespace

const FileColumns& LedgerColumns() {
  using K = ColumnKind;
  static const FileColumns columns = [] {
    const auto byte = [] { return FileColumn{"", K::Integer, 0, 8}; };
    FileColumns c = {{"", K::Number},  // ID
                     {"", K::Date},   {"", K::Date}, {"", K::Date}, {"", K::Date}, {"", K::Date},
                     {"", K::Integer},  // ord
                     {"", K::Flag},   {"", K::Flag}, {"", K::Flag},  // in the purchase registers
                     {"", K::Text, 36},  // the number
                     {"", K::Text, static_cast<int>(DocRecord::kTinChars)},
                     {"", K::Text, 255}, {"", K::Text, 255},  // the contractor's name and address
                     {"", K::Text, 10},  {"", K::Text, 35}, {"", K::Text, 15},
                     {"", K::Flag},   {"", K::Flag},  // in the book, in the VAT register
                     byte(), byte(), byte(), byte(),
                     {"", K::Flag},   {"", K::Flag},
                     byte(),          // the lump-sum rate
                     {"", K::Date},   // the lump-sum record's date
                     {"", K::Integer}};  // the zero rate's kind
    for (int i = 0; i < 16; ++i) c.push_back({"", K::Amount});  // 29 to 44
    c.insert(c.end(), {byte(), byte(),                                             // 45, 46
                       {"", K::Integer, 0, 16}, {"", K::Integer, 0, 16}, byte(),  // VATZD, IVA
                       {"", K::Hex}, {"", K::Hex},                                // proc, GTU
                       {"", K::Integer},                                          // not subject
                       {"", K::Flag}, {"", K::Flag}, {"", K::Flag}, {"", K::Flag},
                       {"", K::Flag}, {"", K::Flag}, byte(), {"", K::Flag},     // 57 to 60
                       {"", K::Flag},                                             // payments
                       {"", K::Text, 80}, {"", K::Integer}, {"", K::Text, 90},
                       {"", K::Text},  // 65, reserved
                       {"", K::Date}, {"", K::Date},
                       {"", K::Stored, 3}, {"", K::Integer},  // 68, 69: not for PLN
                       {"", K::Text, 36}, {"", K::Flag}, {"", K::Flag},
                       // 73 and 74, which the designed file lacked: the row's
                       // colour mark and the KSeF marker of the JPK_V7.
                       byte(), {"", K::Integer}});
    return c;
  }();
  return columns;
}

const FileColumns& DocumentPaymentColumns() {
  using K = ColumnKind;
  static const FileColumns columns = {{"", K::Number},  {"", K::Date},    {"", K::Amount},
                                      {"", K::Integer, 0, 8}, {"", K::Stored, 3},
                                      {"", K::Integer}, {"", K::Integer}};
  return columns;
}

void PutLedgerLine(const DocRecord& d, TsvLine& line) {
  line.Number(d.ID)  // 1
      .Date(d.DocDate)
      .Date(d.DataVAT)
      .Date(d.InvDate)
      .Date(d.AgeDate)  // 5
      .Date(d.receiptDate)
      .Integer(d.ord)
      .Flag(d.RZ != 0)
      .Flag(d.RST != 0)
      .Flag(d.RZB != 0)  // 10
      .Text(d.GetNumber())
      .Text(d.GetContractorVatId())
      .Text(d.GetContractorName())
      .Text(d.GetContractorAddress())
      .Text(d.account)  // 15
      .Text(d.description)
      .Text(d.remarks)
      .Flag(d.inBook != 0)
      .Flag(d.inVat != 0)
      .Integer(d.group)  // 20
      .Integer(d.subKind)
      .Integer(d.specialForm)
      .Integer(d.salesRelation)
      .Flag(d.deductVat != 0)
      .Flag(d.netToBook != 0)  // 25
      .Integer(d.lumpSumRate)
      .Date(d.entryDate)
      .Integer(ZeroRateVariant(d))
      .Amount(d.netZero)
      .Amount(d.netExempt)  // 30
      .Amount(d.netBasic)
      .Amount(d.vatBasic)
      .Amount(d.netReduced)
      .Amount(d.vatReduced)
      .Amount(d.netSuperReduced)  // 35
      .Amount(d.vatSuperReduced)
      .Amount(d.netTaxi)
      .Amount(d.vatTaxi)
      .Amount(d.netFarmer)
      .Amount(d.vatFarmer)  // 40
      .Amount(d.netNotSubject)
      .Amount(d.totalAmount)
      .Amount(d.bookAmount)
      .Amount(d.freeColumnAmount)
      .Integer(d.vatRateSet)  // 45
      .Integer(d.vatDueKind)
      .Integer(d.VATZD)
      .Integer(d.IVA)
      .Integer(d.jpkDocType)
      .Hex(static_cast<std::uint32_t>(d.proc))  // 50
      .Hex(static_cast<std::uint32_t>(d.GTU))
      .Integer(VatFlagsKind(d.vatFlags))
      .Flag(BitSet(d.vatFlags, 3))
      .Flag(BitSet(d.vatFlags, 4))
      .Flag(BitSet(d.vatFlags, 5))  // 55
      .Flag(BitSet(d.vatFlags, 6))
      .Flag(BitSet(d.docFlags, 3))
      .Flag(!BitSet(d.docFlags, 0))
      .Integer(d.vehicleMode)
      .Flag(BitSet(d.docFlags, 5))  // 60
      .Flag(d.hasPayments != 0)
      .Text(d.RD)
      .Integer(d.spareLong)
      .Text(d.xid)
      .Bytes({})  // 65, reserved
      .Date(d.sprz_kor)
      .Date(d.cy_date == d.DocDate ? PackedDate{0} : d.cy_date);
  if (d.cy_code != "PLN")
    line.Stored(d.cy_code).Integer(d.xrate);  // 68, 69
  else
    line.Bytes({}).Bytes({});
  line.Text(d.ref).Flag(d.np_zdrow).Flag(d.kaso_pit);  // 70 to 72
  line.Integer(d.pal).Integer(d.ksefMark);
}

void ExportDocuments(dao::CdbDatabase& db, const std::string& folder, PackedDate firstDate,
                     LazyTsvFile& pr, RunProgress& progress, DocumentsLeftOut& leftOut) {
  constexpr int kSteps = 10;
  const int start = progress.position();
  dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
  rs.SetIndex("ID");
  const long count = rs.GetRecordCount();
  LazyTsvFile ledger(platform::win::JoinPath(folder, "ledger3.tsv"));
  LazyTsvFile unreadFile(platform::win::JoinPath(folder, kUnreadDocumentsFile));
  long done = 0;
  if (count > 0) rs.MoveFirst();
  for (; !rs.GetEOF(); rs.MoveNext()) {
    // Signed: a document without a date is older too.
    if (GetLongFieldValue(rs, "DocDate") < static_cast<std::int32_t>(kFirstDocumentDate)) {
      if (!rs.FieldValue("ID").IsNull()) leftOut.insert(GetLongFieldValue(rs, "ID"));
    } else {
      DocRecord doc;
      DamagedDocument damaged;
      if (doc.ReadLedgerRow(rs, true)) {
        // The row reader leaves the colour mark to the lists.
        std::uint8_t pal = 0;
        ReadFieldByte(rs, "pal", &pal);
        doc.pal = pal;
        TsvLine line(&LedgerColumns());
        PutLedgerLine(doc, line);
        ledger.Write(line);
        WriteDocumentPurchaseLine(doc, firstDate, pr);
      } else if (!DescribeDamagedDocument(db, rs, damaged)) {
        // No row can name a document without an ID.
        JobLogProblem("Nie odczytano dokumentu");
      } else {
        // Its rows would name a document the archive does not hold.
        JobLogProblem(
            "Nie odczytano dokumentu o identyfikatorze %ld%s; pominięto go wraz z jego zapisami w "
            "księdze, rejestrach VAT i płatnościami",
            static_cast<long>(damaged.id),
            damaged.number.empty() ? "" : (" (nr " + damaged.number + ")").c_str());
        leftOut.insert(damaged.id);
        TsvLine line;
        line.Number(damaged.id).Text(damaged.number);
        unreadFile.Write(line);
      }
    }
    ++done;
    progress.AdvanceTo(start + static_cast<int>(std::min<long>(kSteps, kSteps * done / count)));
  }
  rs.Close();
  ledger.Close();
  unreadFile.Close();
  progress.AdvanceTo(start + kSteps);
}

void ExportInputVat(dao::CdbDatabase& db, LazyTsvFile& pr, const DocumentsLeftOut& leftOut) {
  try {
    dao::CdbRecordset rs = db.OpenRecordset("InputVAT", dao::dbOpenTable);
    rs.SetIndex("Reg");
    if (rs.GetRecordCount() > 0) rs.MoveFirst();
    for (; !rs.GetEOF(); rs.MoveNext()) {
      PackedDate date = 0;
      std::int32_t docId = 0, rz = 0, rst = 0, rzb = 0;
      CAmount amount;
      try {
        date = static_cast<PackedDate>(GetLongFieldValue(rs, "RegDate"));
        docId = GetLongFieldValue(rs, "DocID");
        amount = GetAmountFieldValue(rs, "PayAmt");
        rz = GetLongFieldValue(rs, "RZ");
        rst = GetLongFieldValue(rs, "RST");
        rzb = GetLongFieldValue(rs, "RZB");
      } catch (const dao::CdbException& e) {
        LogRegisterFailure("Błąd odczytu pojedynczej pozycji rejestru nabyć", e);
        continue;
      }
      if (leftOut.count(docId)) continue;
      if (EncodeDate(date).empty()) {
        JobLogProblem(
            "Pominięto pozycję rejestru nabyć (dot. dokumentu o ID %ld) z powodu błędnej "
            "daty: %s",
            static_cast<long>(docId), LogDateText(date).c_str());
        continue;
      }
      WritePurchaseLine(pr, date, docId, amount, rz, rst, rzb);
    }
    rs.Close();
  } catch (const dao::CdbException& e) {
    LogRegisterFailure("Błąd odczytu rejestru nabyć", e);
  }
}

namespace {

// Keeps the rows of a table whose document (field) is not left out.
std::function<bool(dao::CdbRecordset&)> OfDocumentsKept(const DocumentsLeftOut& leftOut,
                                                        const char* field) {
  if (leftOut.empty()) return nullptr;
  return [&leftOut, field](dao::CdbRecordset& rs) {
    return leftOut.count(GetLongFieldValue(rs, field)) == 0;
  };
}

}  // namespace

void ExportDocumentPayments(dao::CdbDatabase& db, const std::string& folder,
                            const DocumentsLeftOut& leftOut) {
  ExportTableLayout layout{"doc_pay.tsv", "doc_pay", "PrimaryKey", DocumentPaymentColumns(), {}, {}, {}};
  layout.keep = OfDocumentsKept(leftOut, "doc_id");
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Number(GetLongFieldValue(rs, "doc_id"))
        .Date(FieldDate(rs, "dt"))
        .Amount(GetAmountFieldValue(rs, "amt"));
    std::uint8_t method = 0;
    ReadFieldByte(rs, "method", &method);
    line.Integer(method);
    // Any code but exactly "PLN", the empty one too, keeps its rates.
    const std::string code = FieldText(rs, "cy_code");
    if (code != "PLN")
      line.Stored(code)
          .Integer(GetLongFieldValue(rs, "xrate1"))
          .Integer(GetLongFieldValue(rs, "xrate2"));
  };
  ExportTable(db, folder, layout);
}

void ExportSalesRegister(dao::CdbDatabase& db, const std::string& folder, PackedDate firstDate,
                         const DocumentsLeftOut& leftOut) {
  LazyTsvFile file(platform::win::JoinPath(folder, "sr.tsv"));
  struct Group {
    std::int32_t date = 0, ord = 0, doc = 0, number = 0;
    CAmount total, mask1, mask2;
  };
  const auto write = [&file](const Group& g) {
    TsvLine line;
    line.Date(static_cast<PackedDate>(g.date))
        .Integer(g.ord)
        .Number(g.doc)
        .Integer(g.number)
        .Amount(g.total)
        .Amount(g.mask2)
        .Amount(g.mask1);
    file.Write(line);
  };
  try {
    dao::CdbRecordset rs = db.OpenRecordset("SR", dao::dbOpenTable);
    rs.SetIndex("Reg");
    rs.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(firstDate))});
    if (!rs.GetNoMatch()) {
      Group group;
      bool open = false;
      for (; !rs.GetEOF(); rs.MoveNext()) {
        const std::int32_t date = GetLongFieldValue(rs, "RegDate");
        const std::int32_t ord = GetLongFieldValue(rs, "DocOrd");
        const std::int32_t doc = GetLongFieldValue(rs, "DocID");
        if (leftOut.count(doc)) continue;
        if (!open || date != group.date || ord != group.ord || doc != group.doc) {
          if (open) write(group);
          group = Group{date, ord, doc, GetLongFieldValue(rs, "RegNum"), {}, {}, {}};
          open = true;
        }
        const CAmount amount = GetAmountFieldValue(rs, "RegAmt");
        std::uint8_t mask = 0;
        ReadFieldByte(rs, "Mask", &mask);
        group.total = group.total + amount;
        if (mask == 1) group.mask1 = group.mask1 + amount;
        if (mask == 2) group.mask2 = group.mask2 + amount;
      }
      if (open) write(group);
    }
    rs.Close();
  } catch (const dao::CdbException& e) {
    LogRegisterFailure("Błąd odczytu rejestru dostaw", e);
  }
  file.Close();
}

void ExportTaxBookRegister(dao::CdbDatabase& db, const std::string& folder,
                           const DocumentsLeftOut& leftOut) {
  ExportTableLayout layout{"pkpir.tsv",
                           "pkpir",
                           "reg",
                           {{"reg_date", ColumnKind::Date},
                            {"doc_ord", ColumnKind::Integer},
                            {"doc_id", ColumnKind::Number},
                            {"reg_no", ColumnKind::Integer},
                            {"reg_amt", ColumnKind::Amount}},
                           {},
                           {},
                           {}};
  layout.keep = OfDocumentsKept(leftOut, "doc_id");
  try {
    ExportTable(db, folder, layout);
  } catch (const dao::CdbException& e) {
    LogRegisterFailure("Błąd odczytu księgi", e);
  }
}

const ExportTableLayout& MonthlySettingsLayout() {
  static const ExportTableLayout layout =
      LineLayout("pms.tsv", "pms", "mth", [](dao::CdbRecordset& rs, TsvLine& line) {
        std::uint8_t pv2 = 0;
        ReadFieldByte(rs, "pv2", &pv2);
        PutYearMonth(line, GetShortFieldValue(rs, "mth"));
        line.Flag(BoolFromVariant(rs.FieldValue("closed_hr")))
            .Flag(BoolFromVariant(rs.FieldValue("closed_doc")))
            .Flag(BoolFromVariant(rs.FieldValue("not_pv0a")))
            .Flag(BoolFromVariant(rs.FieldValue("pv0b")))
            .Integer(pv2)
            .Amount(GetAmountFieldValue(rs, "pv1ed"));
      });
  return layout;
}

const ExportTableLayout& PaymentsOnAccountLayout() {
  static const ExportTableLayout layout =
      LineLayout("payonact.tsv", "payonact", "main", [](dao::CdbRecordset& rs, TsvLine& line) {
        std::uint8_t way = 0, method = 0;
        ReadFieldByte(rs, "way", &way);
        ReadFieldByte(rs, "method", &method);
        CurrencyRate rate;
        rate.Set(FieldText(rs, "cy_code"), GetLongFieldValue(rs, "xrate2"));
        line.Number(way)
            .Text(FieldText(rs, "VATN"))
            .Date(FieldDate(rs, "pay_date"))
            .Amount(GetAmountFieldValue(rs, "pay_amt"))
            .Currency(rate)
            .Bytes({})  // a column the import passes over
            .Integer(method);
      });
  return layout;
}

const ExportTableLayout& OssLayout() {
  static const ExportTableLayout layout =
      LineLayout("oss.tsv", "oss", "dt", [](dao::CdbRecordset& rs, TsvLine& line) {
        line.Date(FieldDate(rs, "dt"))
            .Text(FieldText(rs, "trg"))
            .Amount(GetAmountFieldValue(rs, "vat"))
            .Amount(GetAmountFieldValue(rs, "net"))
            .Integer(GetShortFieldValue(rs, "rate"))
            .Flag(BoolFromVariant(rs.FieldValue("reduced")))
            .Flag(BoolFromVariant(rs.FieldValue("goods")))
            .Integer(static_cast<std::uint16_t>(GetShortFieldValue(rs, "korekta")))
            .Memo(FieldText(rs, "descr1") + FieldText(rs, "descr2") + FieldText(rs, "descr3"))
            .Text(FieldText(rs, "src"))
            .Text(FieldText(rs, "nip"))
            .Flag(BoolFromVariant(rs.FieldValue("nipf")));
        // The currency only for an entry not in euro: an older reader
        // refuses such a line (a field more than it knows) rather than
        // take its amounts for euro.
        if (const std::string currency = FieldText(rs, "cy_code"); currency != "EUR")
          line.Text(currency);
      });
  return layout;
}

}  // namespace kdx
