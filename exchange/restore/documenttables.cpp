#include "exchange/restore/documenttables.h"

#include <cstdint>
#include <string>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "bank/rates/ratedates.h"
#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"
#include "documents/shared/joblog.h"
#include "exchange/export/documentfiles.h"
#include "exchange/restore/firmtables.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

// The code and the stored rate of the three currency columns from i.
void SetCurrency(dao::CdbRecordset& rs, const TsvFields& f, int i) {
  const CurrencyRate rate = f.Currency(i);
  SetFieldString(rs, "cy_code", rate.Code());
  SetFieldLong(rs, "xrate2", rate.Encode());
}


// The members the columns of a document's and a payment's line fill, named
// in the reports of values not read.
const std::vector<std::string>& DocumentFieldNames() {
  // clang-format off
  static const std::vector<std::string> names = {
      "ID",             "DocDate",         "DataVAT",          "InvDate",         "AgeDate",
      "receiptDate",    "ord",             "RZ",               "RST",             "RZB",
      "number",         "contractorNip",   "contractorName",   "contractorAddress", "account",
      "description",    "remarks",         "inBook",           "inVat",           "group",
      "subKind",        "specialForm",     "salesRelation",    "deductVat",       "netToBook",
      "lumpSumRate",    "entryDate",       "zeroRateKind",     "netZero",         "netExempt",
      "netBasic",       "vatBasic",        "netReduced",       "vatReduced",      "netSuperReduced",
      "vatSuperReduced", "netTaxi",        "vatTaxi",          "netFarmer",       "vatFarmer",
      "netNotSubject",  "totalAmount",     "bookAmount",       "freeColumnAmount", "vatRateSet",
      "vatDueKind",     "VATZD",           "IVA",              "jpkDocType",      "proc",
      "GTU",            "vatFlags",        "vatFlags",         "vatFlags",        "vatFlags",
      "vatFlags",       "docFlags",        "docFlags",         "vehicleMode",     "docFlags",
      "hasPayments",    "rdDescription",   "spareLong",        "xid",             "",
      "sprz_kor",       "cy_date",         "cy_code",          "xrate",           "ref",
      "np_zdrow",       "kaso_pit",        "pal",              "ksef_ozn"};
  // clang-format on
  return names;
}
const std::vector<std::string>& PaymentFieldNames() {
  static const std::vector<std::string> names = {"doc_id", "date", "amount", "method",
                                                 "currency", "rate1", "rate2"};
  return names;
}
// Purchase-register marks were kept on the document until 2012.
constexpr int kFirstYearOfRegisterRows = 2013;

DocRecord DocumentFromLine(const TsvFields& f) {
  DocRecord d;
  d.ID = f.Int(0);
  d.DocDate = f.Date(1);
  d.DataVAT = f.Date(2);
  d.InvDate = f.Date(3);
  d.AgeDate = f.Date(4);
  d.receiptDate = f.Date(5);
  d.ord = f.Int(6);
  d.RZ = f.Flag(7) ? -1 : 0;
  d.RST = f.Flag(8) ? -1 : 0;
  d.RZB = f.Flag(9) ? -1 : 0;
  d.NPR = !f.Flag(7) && !f.Flag(8) && !f.Flag(9);
  d.SetNumber(f.Text(10));
  // Whole as the record keeps it (a number the packed field cannot hold goes
  // into Ledger.tin); older archives hold at most 15 characters here.
  d.SetContractorNip(f.Text(11));
  d.SetContractorName(f.Text(12));
  d.SetContractorAddress(f.Text(13));
  d.SetAccount(f.Text(14));
  d.SetDescription(f.Text(15));
  d.SetRemarks(f.Text(16));
  d.inBook = f.Flag(17);
  d.inVat = f.Flag(18);
  d.group = FieldByte(f, 19);
  d.subKind = FieldByte(f, 20);
  d.specialForm = FieldByte(f, 21);
  d.salesRelation = FieldByte(f, 22);
  d.deductVat = f.Flag(23);
  d.netToBook = f.Flag(24);
  d.lumpSumRate = FieldByte(f, 25);
  d.entryDate = f.Date(26);
  // One code for the zero-rate kind and the art. 129 variant.
  switch (f.Int(27)) {
    case 1: d.zeroRateArt129 = 1; break;
    case 2: d.zeroRateKind = 1; break;
    case 3: d.zeroRateKind = 2; break;
    default: break;
  }
  CAmount* amounts[] = {&d.netZero,         &d.netExempt,       &d.netBasic,   &d.vatBasic,
                        &d.netReduced,      &d.vatReduced,      &d.netSuperReduced,
                        &d.vatSuperReduced, &d.netTaxi,         &d.vatTaxi,    &d.netFarmer,
                        &d.vatFarmer,       &d.netNotSubject,   &d.totalAmount, &d.bookAmount,
                        &d.freeColumnAmount};
  for (int i = 0; i < 16; ++i) *amounts[i] = f.Amount(28 + i);
  d.vatRateSet = FieldByte(f, 44);
  d.vatDueKind = FieldByte(f, 45);
  d.VATZD = static_cast<std::uint16_t>(f.Short(46));
  d.IVA = static_cast<std::uint16_t>(f.Short(47));
  d.jpkDocType = FieldByte(f, 48);
  d.proc = static_cast<std::int32_t>(f.Hex(49));
  d.GTU = static_cast<std::int32_t>(f.Hex(50));
  // The columns only set bits.
  const int notSubject = f.Int(51);
  if (notSubject == 0) d.vatFlags |= 0x01;
  if (notSubject == 2) d.vatFlags |= 0x02;
  for (int bit = 3; bit <= 6; ++bit)
    if (f.Flag(49 + bit)) d.vatFlags |= static_cast<std::uint8_t>(1 << bit);
  if (f.Flag(56)) d.docFlags |= 0x08;
  if (!f.Flag(57)) d.docFlags |= 0x01;
  d.vehicleMode = FieldByte(f, 58);
  if (f.Flag(59)) d.docFlags |= 0x20;
  d.hasPayments = f.Flag(60);
  d.SetRdDescription(f.Text(61));
  d.spareLong = f.Int(62);
  d.xid = f.Text(63);
  d.sprz_kor = f.Date(65);
  d.cy_date = f.Date(66);
  if (d.cy_date == 0) d.cy_date = d.DocDate;
  d.cy_code = f.Stored(67);
  d.xrate = f.Int(68);
  if (d.cy_code.empty()) {
    d.cy_code = "PLN";
    d.xrate = 10;
  }
  d.ref = f.Text(69);
  d.np_zdrow = f.Flag(70);
  d.kaso_pit = f.Flag(71);
  d.pal = FieldByte(f, 72);
  d.ksefMark = static_cast<std::uint8_t>(f.Int(73, 0, ksefmark::kLast));
  if (d.IVA != 0 && d.inVat && d.group > 1 && d.vatDueKind != 0) d.IVA = 0;
  return d;
}

DocPayment PaymentFromLine(const TsvFields& f, const DocRecord& doc) {
  DocPayment p;
  p.date = f.Date(1);
  if (p.date == 0) p.date = doc.DocDate != 0 ? doc.DocDate : MakePackedDate(1990, 1, 1);
  p.amount = f.Amount(2);
  p.method = FieldByte(f, 3);
  p.currency = f.Stored(4);
  if (p.currency.empty()) {
    p.currency = "PLN";
    p.rate1 = p.rate2 = 10;
  } else {
    p.rate1 = f.Int(5);
    p.rate2 = f.Int(6);
  }
  return p;
}

void WriteDocument(RowContext& row, const std::vector<TsvFields>& lines) {
  DocRecord doc = DocumentFromLine(row.fields);
  // Its amounts would reach the registers and the book as złoty.
  if (const std::string refusal = doc.RateRefusal(); !refusal.empty()) {
    JobLogProblem("Nie odtworzono dokumentu (wiersz %d pliku %s): %s", row.line, row.layout.file.c_str(),
                  refusal.c_str());
    return;
  }
  std::vector<DocPayment> payments;
  for (const TsvFields& line : lines) payments.push_back(PaymentFromLine(line, doc));
  // A document holds at most so many payments; the rest are counted.
  if (payments.size() > static_cast<std::size_t>(kMaxDocPayments)) {
    JobLogProblem("Nie odtworzono %d płatności dokumentu nr %s (dokument ma najwyżej %d płatności)",
                  static_cast<int>(payments.size()) - kMaxDocPayments, doc.GetNumber().c_str(),
                  kMaxDocPayments);
    payments.resize(kMaxDocPayments);
  }
  dao::CdbRecordset& ledger = *row.rs;
  ledger.AddNew();
  SetFieldLong(ledger, "ID", doc.ID);
  doc.WriteLedgerRow(ledger, payments, true);
  // The row writer leaves the colour mark to the lists; a row never marked
  // keeps none.
  if (doc.pal != 0) SetFieldByte(ledger, "pal", doc.pal);
  ledger.Update();
  if (payments.empty()) return;
  dao::CdbRecordset rs = row.run.objectDb->OpenRecordset("doc_pay", dao::dbOpenTable);
  int ord = 0;
  for (const DocPayment& p : payments) {
    rs.AddNew();
    SetFieldLong(rs, "doc_id", doc.ID);
    const CDate date(p.date);
    WriteFieldDate(rs, "dt", &date);
    SetFieldShort(rs, "ord", ++ord);
    WriteFieldAmount(rs, "amt", &p.amount);
    SetFieldString(rs, "cy_code", p.currency);
    SetFieldLong(rs, "xrate1", p.rate1);
    SetFieldLong(rs, "xrate2", p.rate2);
    SetFieldByte(rs, "method", p.method);
    rs.Update();
  }
  rs.Close();
}

// Whether the firm's database holds the document of an ID (restored from
// the documents' file, which comes before the registers).
bool DocumentRestored(RestoreContext& run, std::int32_t id) {
  dao::CdbRecordset rs = run.objectDb->OpenRecordset("SELECT ID FROM Ledger WHERE ID = ?",
                                                     dao::dbOpenForwardOnly, dao::dbReadOnly,
                                                     {dao::Variant::Long(id)});
  return !rs.GetEOF();
}

// Keeps a row of a register or the book whose document (the column of the
// field id) is in the database; one whose document is not is told with the
// row's date (the column of the field date). Lines the writer passes over
// anyway (asked says no) are not asked about.
std::function<bool(const TsvFields&, RestoreContext&)> OfRestoredDocuments(
    const char* what, const FileColumns& columns, const char* date, const char* id,
    std::function<bool(const TsvFields&)> asked) {
  const int dateField = FieldOf(columns, date);
  const int idField = FieldOf(columns, id);
  return [what, dateField, idField, asked = std::move(asked)](const TsvFields& f,
                                                              RestoreContext& run) {
    if (asked && !asked(f)) return true;
    const std::int32_t id = f.Int(idField);
    if (DocumentRestored(run, id)) return true;
    JobLogProblem("Nie odtworzono %s z dnia %s dokumentu o identyfikatorze %ld, którego nie ma "
                  "wśród odtworzonych dokumentów",
                  what, FormatPackedDate(f.Date(dateField), true).c_str(), static_cast<long>(id));
    return false;
  };
}

void WritePurchaseLine(RowContext& row) {
  PurchaseLine entry;
  PurchaseLineColumns().Read(row.fields, entry);
  const std::int32_t marks[] = {entry.rz, entry.rst, entry.rzb};
  if (entry.date == 0 || (marks[0] == 0 && marks[1] == 0 && marks[2] == 0)) return;
  const char* names[] = {"RZ", "RST", "RZB"};
  if (PackedYear(entry.date) < kFirstYearOfRegisterRows) {
    dao::CdbRecordset ledger = row.run.objectDb->OpenRecordset("Ledger", dao::dbOpenTable);
    ledger.SetIndex("ID");
    ledger.Seek("=", {dao::Variant::Long(entry.document)});
    if (!ledger.GetNoMatch()) {
      ledger.Edit();
      for (int i = 0; i < 3; ++i) SetFieldLong(ledger, names[i], marks[i]);
      ledger.Update();
    }
    ledger.Close();
    return;
  }
  dao::CdbRecordset& rs = *row.rs;
  rs.AddNew();
  SetFieldLong(rs, "RegDate", static_cast<std::int32_t>(entry.date));
  SetFieldLong(rs, "DocID", entry.document);
  WriteFieldAmount(rs, "PayAmt", &entry.amount);
  for (int i = 0; i < 3; ++i) SetFieldLong(rs, names[i], marks[i]);
  rs.Update();
}

// A line's total T with its parts A (mask 2) and B (mask 1): a row for each
// part that is not 0 and one of mask 3 for the rest when there is one (or no
// part row was made).
void WriteSalesLine(RowContext& row) {
  dao::CdbRecordset& rs = *row.rs;
  // The line is read whole before its first row is written.
  SalesLine line;
  SalesLineColumns().Read(row.fields, line);
  const CAmount total = line.total, a = line.mask2, b = line.mask1;
  const auto add = [&](CAmount amount, int mask) {
    rs.AddNew();
    SetFieldLong(rs, "RegDate", static_cast<std::int32_t>(line.date));
    SetFieldLong(rs, "DocOrd", line.order);
    SetFieldLong(rs, "DocID", line.document);
    SetFieldLong(rs, "RegNum", line.number);
    WriteFieldAmount(rs, "RegAmt", &amount);
    SetFieldByte(rs, "Mask", mask);
    rs.Update();
  };
  const CAmount zero;
  if (a != zero) add(a, 2);
  if (b != zero) add(b, 1);
  if ((a == zero && b == zero) || a + b < total) add(total - a - b, 3);
}

}  // namespace

TableLayout DocumentsLayout() {
  TableLayout t = ObjectTable("ledger3.tsv", "Ledger", "dokumentów", LedgerColumns());
  t.fieldNames = DocumentFieldNames();
  t.progress = 10;
  t.spread = true;
  LinesLayout payments;
  payments.file = "doc_pay.tsv";
  payments.columns = DocumentPaymentColumns();
  payments.fieldNames = PaymentFieldNames();
  payments.headerKey = [](const TsvFields& f) { return std::to_string(f.Int(0)); };
  payments.lineKey = payments.headerKey;
  payments.writeGroup = WriteDocument;
  t.lines = std::move(payments);
  return t;
}

TableLayout UnreadDocumentsLayout() {
  TableLayout t;
  t.file = kUnreadDocumentsFile;
  t.database = TargetDb::None;
  t.noun = "listy dokumentów nieodczytanych w eksporcie";
  t.columns = UnreadDocumentColumns();
  t.writeRow = [](RowContext& row) {
    const std::int32_t id = row.fields.Int(0);
    const std::string number = row.fields.Text(1);
    JobLogProblem(
        "Nie odtworzono dokumentu o identyfikatorze %ld%s ani jego zapisów w księdze, rejestrach "
        "VAT i płatności: eksport go nie odczytał i nie ma go w archiwum",
        static_cast<long>(id), number.empty() ? "" : (" (nr " + number + ")").c_str());
  };
  return t;
}

TableLayout PurchaseRegisterLayout() {
  TableLayout t = ObjectTable("pr.tsv", "InputVAT", "rejestrów nabyć", PurchaseLineColumns().columns());
  t.writeRow = WritePurchaseLine;
  // Before 2013 the writer seeks the document itself and passes over one
  // that is gone, as it passes over a line without a mark.
  t.keep = OfRestoredDocuments("pozycji rejestru nabyć", t.columns, "RegDate", "DocID", [](const TsvFields& f) {
    PurchaseLine entry;
    PurchaseLineColumns().Read(f, entry);
    return entry.date != 0 && PackedYear(entry.date) >= kFirstYearOfRegisterRows &&
           (entry.rz != 0 || entry.rst != 0 || entry.rzb != 0);
  });
  return t;
}

std::vector<TableLayout> SalesAndBookLayouts() {
  std::vector<TableLayout> out;
  TableLayout sales = ObjectTable("sr.tsv", "SR", "rejestru dostaw", SalesLineColumns().columns());
  sales.writeRow = WriteSalesLine;
  sales.keep = OfRestoredDocuments("pozycji rejestru dostaw", sales.columns, "RegDate", "DocID", nullptr);
  out.push_back(std::move(sales));
  TableLayout book = ObjectTable("pkpir.tsv", "pkpir", "księgi", TaxBookColumns());
  book.keep = OfRestoredDocuments("zapisu księgi", book.columns, "reg_date", "doc_id", nullptr);
  out.push_back(std::move(book));
  return out;
}

std::vector<TableLayout> MonthlySettingsLayouts() {
  std::vector<TableLayout> out;
  out.push_back(MonthTable("pms.tsv", "pms", "ustawień miesięcznych", "mth", MonthlySettingsColumns()));

  TableLayout payments =
      ObjectTable("payonact.tsv", "payonact", "wpłat \"na konto\"", PaymentOnAccountColumns());
  payments.setFields = [](RowContext& row) {
    SetColumns(row);
    SetCurrency(*row.rs, row.fields, 4);
  };
  out.push_back(std::move(payments));

  // The older form: every payment a contractor's (way 1), no form of payment.
  TableLayout older = ObjectTable("OnAcct.tsv", "payonact", "wpłat kontrahentów", {});
  older.fieldCount = 7;
  older.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    dao::CdbRecordset& rs = *row.rs;
    SetFieldByte(rs, "way", 1);
    rs.SetField("VATN", f.Value(K::Text, 0, 15));
    rs.SetField("pay_date", f.Value(K::Date, 1));
    rs.SetField("pay_amt", f.Value(K::Amount, 2));
    SetCurrency(rs, f, 3);
  };
  out.push_back(std::move(older));

  TableLayout oss = ObjectTable("oss.tsv", "oss", "rejestru OSS", OssColumns());
  oss.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    // An entry of an archive made before the currency was kept is in euro.
    const std::string currency(f.Raw(12));
    if (!currency.empty() && !IsCurrencyCode(currency))
      throw UnreadField{f.file(), f.line(), 12, currency, "to nie jest kod waluty"};
    SetColumns(row);
    SetFieldString(*row.rs, "cy_code", currency.empty() ? "EUR" : currency);
    SetFieldShort(*row.rs, "korekta", f.Short(7));
    // One description of up to 765 characters over three fields, each
    // always written.
    const std::u32string text = ToCodePoints(f.Memo(8, 765));
    const char* fields[] = {"descr1", "descr2", "descr3"};
    for (int i = 0; i < 3; ++i) SetFieldString(*row.rs, fields[i], CharSlice(text, i * 255u, 255));
  };
  out.push_back(std::move(oss));
  return out;
}

}  // namespace kdx
