/*
 * Writes the documents of the Ledger table, their payments and their register entries.
 * ExportDocuments has to run first: it fills leftOut with the IDs of documents that are too old or
 * unreadable, and the payment, purchase, sales and tax-book exporters use that set to drop rows
 * that would refer to them. Purchase entries come from two sources, older documents themselves and
 * the InputVAT table, and go into one file that the caller opens and passes to both steps. A
 * database failure in a register step is logged and the export goes on, while one that escapes
 * ExportDocuments or ExportDocumentPayments reaches the caller. The column lists and layouts
 * further down fix the field order for writers and readers alike.
 */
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
  // Date 0 takes the normal form too; what goes on from here is a value that is set but is no
  // calendar date.
  if (date == 0 || IsValidPackedDate(date)) return FormatPackedDate(date);
  // Year 2011, month 2, day 31 gives "2011-02-31", so the log shows what the row really holds.
  // snprintf cuts off at the buffer's size instead of writing past it.
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", PackedYear(date), PackedMonth(date),
                PackedDay(date));
  return text;
}

// 2 for 0E, 3 for 0F, else 1 for 0R and 0 for 0K.
int ZeroRateVariant(const DocRecord& doc) {
  // zeroRateKind takes precedence: with kind 2 the result is 3 even if zeroRateArt129 is set as
  // well. That field decides only when the kind is neither 1 nor 2.
  if (doc.zeroRateKind == 1) return 2;
  if (doc.zeroRateKind == 2) return 3;
  return doc.zeroRateArt129 != 0 ? 1 : 0;
}

// 0 for an opening balance, 2 for art. 100, else 1.
int VatFlagsKind(std::uint8_t f) {
  // Bit 0 is tested first and wins: flags of 3 give 0, flags of 2 give 2, and flags with neither
  // bit give 1. Other bits have no influence; they travel in columns of their own.
  if (BitSet(f, 0)) return 0;
  return BitSet(f, 1) ? 2 : 1;
}

// Both sources of purchase entries end here, so their lines have the same columns whichever table
// they came from.
void WritePurchaseLine(LazyTsvFile& pr, const PurchaseLine& entry) {
  TsvLine line(&PurchaseLineColumns().columns());
  PurchaseLineColumns().Write(entry, line);
  pr.Write(line);
}

// The purchase-register entry an older document carries itself.
void WriteDocumentPurchaseLine(const DocRecord& doc, PackedDate firstDate, LazyTsvFile& pr) {
  // An entry dated 2012-12-31 still comes from the document; from 2013-01-01 on this step adds
  // nothing for it.
  if (doc.NPR || doc.DataVAT == 0 || PackedYear(doc.DataVAT) > kLastYearOfDocumentMarks) return;
  // Compared as signed numbers, like the document date in ExportDocuments, so a stored value with
  // its top bit set counts as older than firstDate.
  if (static_cast<std::int32_t>(doc.DataVAT) < static_cast<std::int32_t>(firstDate)) return;
  // Without one of the three marks the document is in no purchase register. This comes before the
  // date check, so such a document causes no message about its VAT date.
  if (doc.RZ == 0 && doc.RST == 0 && doc.RZB == 0) return;
  if (EncodeDate(doc.DataVAT).empty()) {
    JobLogProblem(
        "Pominięto pozycję rejestru nabyć (dot. dokumentu nr %s z dnia %s) z powodu błędnej daty: "
        "%s",
        doc.GetNumber().c_str(), LogDateText(doc.DocDate).c_str(),
        LogDateText(doc.DataVAT).c_str());
    return;
  }
  // The values fill PurchaseLine by position, so this list depends on the order in which its
  // members are declared. The document's gross total stands as the amount.
  WritePurchaseLine(pr, {doc.DataVAT, doc.ID, doc.GrossTotal(), doc.RZ, doc.RST, doc.RZB});
}

// A register step's database failure: one counted line, shown with the Ctrl
// switch; the lines written so far stay.
void LogRegisterFailure(const char* text, const dao::CdbException& e) {
  JobLogProblem("%s", text);
  ShowExportDbError(e);
}

}  // namespace

// The 74 columns of ledger3.tsv. PutLedgerLine puts one value for each in the same order, so a
// change here needs the same change there.
const FileColumns& LedgerColumns() {
  using K = ColumnKind;
  static const FileColumns columns = [] {
    // Shorthand for an integer column of 8 bits, the size of the record's byte fields; the two
    // fields of 16 bits are written out below.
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
    // The sixteen amounts run from netZero to freeColumnAmount, in the order PutLedgerLine writes
    // them.
    for (int i = 0; i < 16; ++i) c.push_back({"", K::Amount});  // 29 to 44
    // Adds the last thirty columns, which brings the 44 before them to 74.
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

// The last three columns, currency and two rates, are filled only for payments not in PLN, so a
// PLN line has four fields. They must stay last, since nothing marks their absence.
const FileColumns& DocumentPaymentColumns() {
  using K = ColumnKind;
  static const FileColumns columns = {{"", K::Number},  {"", K::Date},    {"", K::Amount},
                                      {"", K::Integer, 0, 8}, {"", K::Stored, 3},
                                      {"", K::Integer}, {"", K::Integer}};
  return columns;
}

// Puts one document as the 74 fields of LedgerColumns. Some values are turned on the way: column
// 58 is the inverse of bit 0 of docFlags, and the marks RZ, RST and RZB shrink to yes or no, as
// their numbers belong to the purchase file. Column 67 holds cy_date only where it differs from
// the document's date; if both are 2024-03-05 it gets 0.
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
  // PLN still writes two empty fields, because columns 70 to 74 follow and would otherwise move up
  // by two.
  if (d.cy_code != "PLN")
    line.Stored(d.cy_code).Integer(d.xrate);  // 68, 69
  else
    line.Bytes({}).Bytes({});
  line.Text(d.ref).Flag(d.np_zdrow).Flag(d.kaso_pit);  // 70 to 72
  // The caller must have set pal from the row beforehand, as reading the ledger row does not fill
  // it.
  line.Integer(d.pal).Integer(d.ksefMark);
}

// Goes through the Ledger table in ID order and sorts each row one of three ways: too old, which
// is left out silently; read, which writes a ledger line and perhaps a purchase line; or
// unreadable, which is logged. It adds to leftOut and does not clear it, and it leaves pr open for
// ExportInputVat.
void ExportDocuments(dao::CdbDatabase& db, const std::string& folder, PackedDate firstDate,
                     LazyTsvFile& pr, RunProgress& progress, DocumentsLeftOut& leftOut) {
  // This step's share of the progress, counted from where the bar stands on entry, whatever the
  // size of the table.
  constexpr int kSteps = 10;
  const int start = progress.position();
  dao::CdbRecordset rs = db.OpenRecordset("Ledger", dao::dbOpenTable);
  rs.SetIndex("ID");
  const long count = rs.GetRecordCount();
  LazyTsvFile ledger(platform::win::JoinPath(folder, "ledger3.tsv"));
  LazyTsvFile unreadFile(platform::win::JoinPath(folder, kUnreadDocumentsFile));
  long done = 0;
  // DAO raises an error when asked to move to the first record of an empty recordset, hence the
  // check.
  if (count > 0) rs.MoveFirst();
  for (; !rs.GetEOF(); rs.MoveNext()) {
    // Signed: a document without a date is older too.
    if (GetLongFieldValue(rs, "DocDate") < static_cast<std::int32_t>(kFirstDocumentDate)) {
      // The ID is remembered so that payments and register rows of the old document are dropped as
      // well. A null ID has nothing to remember.
      if (!rs.FieldValue("ID").IsNull()) leftOut.insert(GetLongFieldValue(rs, "ID"));
    } else {
      DocRecord doc;
      DamagedDocument damaged;
      if (doc.ReadLedgerRow(rs, true)) {
        // The row reader leaves the colour mark to the lists.
        std::uint8_t pal = 0;
        // Has to happen before PutLedgerLine, which writes pal as column 73.
        ReadFieldByte(rs, "pal", &pal);
        doc.pal = pal;
        TsvLine line(&LedgerColumns());
        PutLedgerLine(doc, line);
        ledger.Write(line);
        // Reached only for documents that were read, so an unreadable one leaves no purchase entry
        // of its own.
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
        // The later steps drop the rows of this ID, as the message above announces.
        leftOut.insert(damaged.id);
        // The unreadable document is listed with its ID and whatever number could still be found,
        // in a file apart from the ledger.
        TsvLine line(&UnreadDocumentColumns());
        line.Number(damaged.id).Text(damaged.number);
        unreadFile.Write(line);
      }
    }
    // Rows left out count too, so the bar moves evenly over the table.
    ++done;
    // Whole-number division: with 250 rows, row 100 gives 10 * 100 / 250 = 4 steps. The minimum
    // holds the bar within this step's share if more rows turn up than were counted at the start.
    progress.AdvanceTo(start + static_cast<int>(std::min<long>(kSteps, kSteps * done / count)));
  }
  rs.Close();
  ledger.Close();
  unreadFile.Close();
  // Brings the bar to the end of its share even for an empty table, where the loop did not run.
  progress.AdvanceTo(start + kSteps);
}

// Adds the entries of InputVAT to the file that ExportDocuments has already written older entries
// to. Two levels of catch separate one bad row from a failure of the whole table; both take
// database errors only, so others pass to the caller.
void ExportInputVat(dao::CdbDatabase& db, LazyTsvFile& pr, const DocumentsLeftOut& leftOut) {
  try {
    dao::CdbRecordset rs = db.OpenRecordset("InputVAT", dao::dbOpenTable);
    rs.SetIndex("Reg");
    if (rs.GetRecordCount() > 0) rs.MoveFirst();
    for (; !rs.GetEOF(); rs.MoveNext()) {
      PurchaseLine entry;
      // A field that cannot be read costs this one row: it is logged, and continue moves on to the
      // next. An error from MoveNext itself goes to the outer catch and ends the step.
      try {
        entry.date = static_cast<PackedDate>(GetLongFieldValue(rs, "RegDate"));
        entry.document = GetLongFieldValue(rs, "DocID");
        entry.amount = GetAmountFieldValue(rs, "PayAmt");
        entry.rz = GetLongFieldValue(rs, "RZ");
        entry.rst = GetLongFieldValue(rs, "RST");
        entry.rzb = GetLongFieldValue(rs, "RZB");
      } catch (const dao::CdbException& e) {
        LogRegisterFailure("Błąd odczytu pojedynczej pozycji rejestru nabyć", e);
        continue;
      }
      // Tested before the date, so a document that is already left out does not cause a second
      // message here.
      if (leftOut.count(entry.document)) continue;
      // An entry without a writable date is logged by its document's ID, since this table is read
      // without the document's number.
      if (EncodeDate(entry.date).empty()) {
        JobLogProblem(
            "Pominięto pozycję rejestru nabyć (dot. dokumentu o ID %ld) z powodu błędnej "
            "daty: %s",
            static_cast<long>(entry.document), LogDateText(entry.date).c_str());
        continue;
      }
      WritePurchaseLine(pr, entry);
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
  // An empty function leaves the layout without a filter, so no row needs a lookup when no
  // document was left out.
  if (leftOut.empty()) return nullptr;
  // Holds a reference to the caller's set and the bare pointer to the field name. Both have to
  // live as long as the layout; the callers pass their own argument and a string literal.
  return [&leftOut, field](dao::CdbRecordset& rs) {
    return leftOut.count(GetLongFieldValue(rs, field)) == 0;
  };
}

}  // namespace

// Unlike the register steps this one has no catch, so a database error here ends up with the
// caller.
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
    // A PLN line simply ends after the method. No empty fields are needed, since the currency
    // columns are the last ones.
    if (code != "PLN")
      line.Stored(code)
          .Integer(GetLongFieldValue(rs, "xrate1"))
          .Integer(GetLongFieldValue(rs, "xrate2"));
  };
  ExportTable(db, folder, layout);
}

// Sums neighbouring rows of the SR table that share date, order number and document into one line.
// This relies on the index Reg bringing such rows together; rows of one group that lay apart would
// give several lines.
void ExportSalesRegister(dao::CdbDatabase& db, const std::string& folder, PackedDate firstDate,
                         const DocumentsLeftOut& leftOut) {
  LazyTsvFile file(platform::win::JoinPath(folder, "sr.tsv"));
  const auto write = [&file](const SalesLine& g) {
    TsvLine line(&SalesLineColumns().columns());
    SalesLineColumns().Write(g, line);
    file.Write(line);
  };
  try {
    dao::CdbRecordset rs = db.OpenRecordset("SR", dao::dbOpenTable);
    rs.SetIndex("Reg");
    // Goes straight to the first row dated firstDate or later. The index has to be set before Seek
    // and has to begin with the date. If no such row exists, the loop is passed over.
    rs.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(firstDate))});
    if (!rs.GetNoMatch()) {
      SalesLine group;
      bool open = false;
      for (; !rs.GetEOF(); rs.MoveNext()) {
        const auto date = static_cast<PackedDate>(GetLongFieldValue(rs, "RegDate"));
        const std::int32_t ord = GetLongFieldValue(rs, "DocOrd");
        const std::int32_t doc = GetLongFieldValue(rs, "DocID");
        // Skipped before the group test, so a row of a document left out neither opens a group nor
        // closes the current one.
        if (leftOut.count(doc)) continue;
        // A change in one of the three keys ends the group. RegNum is not among them: the line
        // carries the number of the group's first row.
        if (!open || date != group.date || ord != group.order || doc != group.document) {
          // A group is written when the next one begins, as only then is its sum complete. On the
          // first row nothing is open yet.
          if (open) write(group);
          group = SalesLine{date, ord, doc, GetLongFieldValue(rs, "RegNum"), {}, {}, {}};
          open = true;
        }
        const CAmount amount = GetAmountFieldValue(rs, "RegAmt");
        std::uint8_t mask = 0;
        ReadFieldByte(rs, "Mask", &mask);
        // The total takes in rows of every mask, and the rows of masks 1 and 2 are added to their
        // own sums besides. Amounts of 100 with mask 0, 40 with mask 1 and 10 with mask 2 give a
        // total of 150 and parts of 40 and 10.
        group.total = group.total + amount;
        if (mask == 1) group.mask1 = group.mask1 + amount;
        if (mask == 2) group.mask2 = group.mask2 + amount;
      }
      // The last group has no successor to trigger its writing, so without this line it would be
      // lost. After a database error the line is not reached, and a half-summed group stays out of
      // the file.
      if (open) write(group);
    }
    rs.Close();
  } catch (const dao::CdbException& e) {
    LogRegisterFailure("Błąd odczytu rejestru dostaw", e);
  }
  // Stands behind the catch, so the file is closed after a logged failure too and keeps the groups
  // finished before it.
  file.Close();
}

// Uses ExportTable like the plain tables but catches its database errors, so an unreadable book
// does not stop the export.
void ExportTaxBookRegister(dao::CdbDatabase& db, const std::string& folder,
                           const DocumentsLeftOut& leftOut) {
  ExportTableLayout layout{"pkpir.tsv", "pkpir", "reg", TaxBookColumns(), {}, {}, {}};
  layout.keep = OfDocumentsKept(leftOut, "doc_id");
  try {
    ExportTable(db, folder, layout);
  } catch (const dao::CdbException& e) {
    LogRegisterFailure("Błąd odczytu księgi", e);
  }
}

// Filled by ExportDocuments for documents it could not read. The number has the same limit of 36
// as in the ledger's column 11.
const FileColumns& UnreadDocumentColumns() {
  static const FileColumns columns = {{"ID", ColumnKind::Number}, {"number", ColumnKind::Text, 36}};
  return columns;
}

// Binds each column to a member of PurchaseLine. The names are the field names of InputVAT, though
// entries taken from older documents use the same list.
const RecordColumns<PurchaseLine>& PurchaseLineColumns() {
  using K = ColumnKind;
  using P = PurchaseLine;
  static const RecordColumns<P> columns = RecordColumns<P>()
                                              .Add({"RegDate", K::Date}, &P::date)
                                              .Add({"DocID", K::Number}, &P::document)
                                              .Add({"PayAmt", K::Amount}, &P::amount)
                                              .Add({"RZ", K::Integer}, &P::rz)
                                              .Add({"RST", K::Integer}, &P::rst)
                                              .Add({"RZB", K::Integer}, &P::rzb);
  return columns;
}

// The sum of mask 2 stands before that of mask 1. Both are amounts, so swapping them would go
// unnoticed by type and exchange the two values.
const RecordColumns<SalesLine>& SalesLineColumns() {
  using K = ColumnKind;
  using S = SalesLine;
  // The parts of masks 2 and 1 are rows of their own in the table.
  static const RecordColumns<S> columns = RecordColumns<S>()
                                              .Add({"RegDate", K::Date}, &S::date)
                                              .Add({"DocOrd", K::Integer}, &S::order)
                                              .Add({"DocID", K::Number}, &S::document)
                                              .Add({"RegNum", K::Integer}, &S::number)
                                              .Add({"RegAmt", K::Amount}, &S::total)
                                              .Add({"", K::Amount}, &S::mask2)
                                              .Add({"", K::Amount}, &S::mask1);
  return columns;
}

// The names are the field names of pkpir, and ExportTaxBookRegister gives no line function, so a
// changed name changes which field is fetched.
const FileColumns& TaxBookColumns() {
  using K = ColumnKind;
  static const FileColumns columns = {{"reg_date", K::Date},
                                      {"doc_ord", K::Integer},
                                      {"doc_id", K::Number},
                                      {"reg_no", K::Integer},
                                      {"reg_amt", K::Amount}};
  return columns;
}

// Lists just the columns behind the month key; MonthKeyColumns supplies the key itself, and
// MonthlySettingsLayout hands the result to its counterpart MonthKeyLayout.
const FileColumns& MonthlySettingsColumns() {
  using K = ColumnKind;
  static const FileColumns columns = MonthKeyColumns({{"closed_hr", K::Flag},
                                                      {"closed_doc", K::Flag},
                                                      {"not_pv0a", K::Flag},
                                                      {"pv0b", K::Flag},
                                                      ByteColumn("pv2"),
                                                      {"pv1ed", K::Amount}});
  return columns;
}

// PaymentsOnAccountLayout cuts this list by index: 0 to 3 and 6 are copied from fields of the same
// name, 4 and 5 are written by hand. Inserting a column means moving those limits.
const FileColumns& PaymentOnAccountColumns() {
  using K = ColumnKind;
  static const FileColumns columns = {{"way", K::Number, 0, 8},
                                      {"VATN", K::Text, 15},
                                      {"pay_date", K::Date},
                                      {"pay_amt", K::Amount},
                                      {"", K::Currency},  // cy_code and xrate2
                                      {"", K::Text},      // written empty, passed over
                                      ByteColumn("method")};
  return columns;
}

// OssLayout copies columns 0 to 6 and 9 to 11 by name and writes 7, 8 and 12 itself, so a column
// added in between shifts its index limits.
const FileColumns& OssColumns() {
  using K = ColumnKind;
  static const FileColumns columns = {
      {"dt", K::Date},
      {"trg", K::Text, 2},
      {"vat", K::Amount},
      {"net", K::Amount},
      ShortColumn("rate"),
      {"reduced", K::Flag},
      {"goods", K::Flag},
      {"", K::Integer, 0, 16},  // korekta, written unsigned
      {"", K::Memo, 765},       // descr1 to descr3 as one text
      {"src", K::Text, 2},
      {"nip", K::Text, 20},
      {"nipf", K::Flag},
      // The currency only for an entry not in euro: an older reader refuses
      // such a line (a field more than it knows) rather than take its
      // amounts for euro.
      {"", K::Text}};
  return columns;
}

const ExportTableLayout& MonthlySettingsLayout() {
  static const ExportTableLayout layout = MonthKeyLayout("pms.tsv", "pms", "mth", "mth", MonthlySettingsColumns());
  return layout;
}

// The layout is built once. The line function holds its own copies of the two column slices, and
// both it and the layout last until the program ends.
const ExportTableLayout& PaymentsOnAccountLayout() {
  const FileColumns& c = PaymentOnAccountColumns();
  static const ExportTableLayout layout =
      DeclaredLayout("payonact.tsv", "payonact", "main", c,
                     [first = FileColumns(c.begin(), c.begin() + 4), last = FileColumns(c.begin() + 6, c.end())](
                         dao::CdbRecordset& rs, TsvLine& line) {
                       // The order of these steps is the order in the line: four copied fields,
                       // the currency with its rate, one empty field, then the method.
                       PutColumns(rs, line, first);
                       // cy_code and xrate2 are joined in one CurrencyRate, because the file
                       // carries them as a single field.
                       CurrencyRate rate;
                       rate.Set(FieldText(rs, "cy_code"), GetLongFieldValue(rs, "xrate2"));
                       line.Currency(rate).Bytes({});
                       PutColumns(rs, line, last);
                     });
  return layout;
}

// Built once like the layout above, with two slices of copied columns around the two fields that
// need a conversion.
const ExportTableLayout& OssLayout() {
  const FileColumns& c = OssColumns();
  static const ExportTableLayout layout =
      DeclaredLayout("oss.tsv", "oss", "dt", c,
                     [first = FileColumns(c.begin(), c.begin() + 7), last = FileColumns(c.begin() + 9, c.begin() + 12)](
                         dao::CdbRecordset& rs, TsvLine& line) {
                       PutColumns(rs, line, first);
                       // Taken through an unsigned 16-bit type, so a stored -1 travels as 65535
                       // and a reader has to turn it back. The three descriptions are joined
                       // without a separator, so the field does not show where one ended.
                       line.Integer(static_cast<std::uint16_t>(GetShortFieldValue(rs, "korekta")))
                           .Memo(FieldText(rs, "descr1") + FieldText(rs, "descr2") + FieldText(rs, "descr3"));
                       PutColumns(rs, line, last);
                       // A euro entry ends after twelve fields; another currency adds a
                       // thirteenth, which therefore has to remain the last column.
                       if (const std::string currency = FieldText(rs, "cy_code"); currency != "EUR")
                         line.Text(currency);
                     });
  return layout;
}

}  // namespace kdx
