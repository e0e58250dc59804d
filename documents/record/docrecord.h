#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/report/reportdocument.h"
#include "documents/record/docblock.h"
#include "documents/record/docpayment.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

// Register kinds of a firm's documents.
namespace regkind {
inline constexpr int kLumpSum = 1;     // lump-sum record, no VAT
inline constexpr int kLumpSumVat = 2;  // lump-sum record and VAT registers
inline constexpr int kBook = 3;        // tax book, no VAT
inline constexpr int kBookVat = 4;     // tax book and VAT registers
}  // namespace regkind

// Flag byte A (vatFlags) and flag byte B (docFlags) of a document.
namespace vatflag {
inline constexpr std::uint8_t kNotSubjectNoDeduction = 0x01;
inline constexpr std::uint8_t kArt100 = 0x02;
inline constexpr std::uint8_t kDistanceSaleOld = 0x04;
inline constexpr std::uint8_t kTriangular = 0x08;
inline constexpr std::uint8_t kFuel = 0x10;
inline constexpr std::uint8_t kVehicles = 0x20;
inline constexpr std::uint8_t kArt28b = 0x40;
inline constexpr std::uint8_t kUsedGoodsMarginOld = 0x80;
}  // namespace vatflag
namespace docflag {
inline constexpr std::uint8_t kNotActiveVatPayer = 0x01;
inline constexpr std::uint8_t kVehicleModeOld = 0x06;
// One bit read by the side of the posting. A purchase whose buyer is the
// taxpayer (vatDueKind 3): acquired under art. 17 ust. 1 pkt 7 or 8, else
// pkt 5. A sale of that kind is a supply under pkt 7 or 8 by its posting
// alone: the bit tells its services (pkt 8, section D of VAT-27) from its
// goods (pkt 7, section C).
inline constexpr std::uint8_t kArt17Point7or8 = 0x08;
inline constexpr std::uint8_t kBuyerLiableServices = 0x08;
inline constexpr std::uint8_t kInvoiceToReceiptOld = 0x10;
inline constexpr std::uint8_t kUndeductedHalfToBook = 0x20;
inline constexpr std::uint8_t kSplitPaymentOld = 0x40;
}  // namespace docflag

// The first day without the domestic reverse charge: art. 17 ust. 1 pkt 7
// and 8 of the VAT act, with its annexes 11 and 14, repealed from 1.11.2019
// (and art. 101a, the VAT-27 information, with them).
inline constexpr PackedDate kBuyerLiableSupplyEnd = MakePackedDate(2019, 11, 1);

// The KSeF markers of a document (ksefMark), as Schemat_JPK_V7M(3)_v1-0E.xsd
// names them: OFF an invoice issued offline in KSeF, not numbered yet; BFK an
// invoice issued outside KSeF; DI a document other than an invoice.
namespace ksefmark {
inline constexpr std::uint8_t kByKind = 0;
inline constexpr std::uint8_t kOFF = 1;
inline constexpr std::uint8_t kBFK = 2;
inline constexpr std::uint8_t kDI = 3;
inline constexpr std::uint8_t kLast = kDI;
}  // namespace ksefmark

// Procedure marks (proc).
namespace procmark {
inline constexpr std::int32_t kMPP = 1;
inline constexpr std::int32_t kMR_T = 2;
inline constexpr std::int32_t kMR_UZ = 4;
inline constexpr std::int32_t kIMP = 8;  // purchases, older set
inline constexpr std::int32_t kTP = 16;
inline constexpr std::int32_t kEE = 32;
inline constexpr std::int32_t kSW = 64;
inline constexpr std::int32_t kTT_WNT = 128;
inline constexpr std::int32_t kWSTO_EE = 16384;
}  // namespace procmark

// Every Ledger column a whole document is read from (DocRecord::ReadLedgerRow),
// with their ordinals in one recordset resolved once for a walk.
struct LedgerRowColumns {
  explicit LedgerRowColumns(platform::dao::CdbRecordset& ledger);
  int id, docDate, dataVat, ord, rz, rst, rzb, npr, bin1, bin2, invDate, ageDate, iva, vatzd;
  int rd, nrCont, name, addr, xid, proc, gtu, sprzKor, openAmt, cyDate, cyCode, xrate, ref, tin;
  int npZdrow, kasoPit, ksefOzn;
};

// The Ledger columns the figures of a document come from (see
// DocRecord::ReadLedgerFigures), with their ordinals in one recordset
// resolved once for a walk.
struct LedgerFigureColumns {
  // The select list of a walk that reads only them.
  static constexpr const char* kSelectList =
      "ID, DocDate, DataVAT, bin1, bin2, IVA, VATZD, proc, sprz_kor, cy_code, xrate, np_zdrow";
  explicit LedgerFigureColumns(platform::dao::CdbRecordset& ledger);
  int id, docDate, dataVat, bin1, bin2, iva, vatzd, proc, sprzKor, cyCode, xrate, npZdrow;
};

// The figure columns with those a list of a document's unpaid debts shows of
// it (see DocRecord::ReadLedgerDebtor).
struct LedgerDebtorColumns {
  // The select list of a walk that reads only them.
  static std::string SelectList();
  explicit LedgerDebtorColumns(platform::dao::CdbRecordset& ledger);
  LedgerFigureColumns figures;
  int invDate, ageDate, nrCont, name, tin;
};

// What the figure columns of a document's row give, as ReadLedgerFigures
// reads them (proc as read, its older forms not yet applied): with the
// packed block, all the figures are made of (DocRecord::SetFigures).
struct LedgerFigureValues {
  std::int32_t id = 0;
  PackedDate docDate = 0;
  PackedDate dataVat = 0;
  std::uint16_t iva = 0;
  std::uint16_t vatzd = 0;
  std::int32_t proc = 0;
  bool procNull = false;
  PackedDate sprzKor = 0;
  std::string cyCode;
  std::int32_t xrate = 0;
  bool npZdrow = false;
};

// The columns a row of a VAT register file takes of a document beyond its
// figures: those of a debtor's list, the revenue order, the GTU marks, the
// KSeF number and marker (DocRecord::ReadRegisterRowFrom).
struct LedgerRegisterExtraColumns {
  static constexpr const char* kSelectList =
      "InvDate, AgeDate, NrCont, name, tin, ord, GTU, ref, ksef_ozn";
  explicit LedgerRegisterExtraColumns(platform::dao::CdbRecordset& ledger);
  int invDate, ageDate, nrCont, name, tin, ord, gtu, ref, ksefOzn;
};

// The debtor columns with the revenue order and the GTU marks: what a row of
// a VAT register file takes of a document (DocRecord::ReadLedgerRegisterRow).
struct LedgerRegisterColumns {
  // The select list of a walk that reads only them.
  static const std::string& SelectList();
  explicit LedgerRegisterColumns(platform::dao::CdbRecordset& ledger);
  LedgerDebtorColumns debtor;
  int ord, gtu, ref, ksefOzn;
  // The columns but the figures', at their places here.
  LedgerRegisterExtraColumns extras;
};

// One booked document of a firm: a row of Ledger whose small fields travel in
// the packed block of bin1 and bin2 (documents/record/docblock.h). Texts are
// UTF-8 here and Windows-1250 in the block; the fixed arrays hold at most the
// characters their widths allow.
struct DocRecord : public ReportDocument {
  // Ledger columns.
  std::int32_t ID = 0;
  PackedDate DocDate = 0;  // date of the economic event; the document's month
  PackedDate DataVAT = 0;  // date of the VAT register entry
  std::int32_t ord = 0;    // sequence number of a revenue document
  std::int32_t RZ = 0;     // purchase register marks or numbers (before 2013)
  std::int32_t RST = 0;
  std::int32_t RZB = 0;
  bool NPR = false;  // none of RZ, RST, RZB set

  // The packed block.
  PackedDate entryDate = 0;
  std::uint8_t lumpSumRate = 0;
  CAmount bookAmount;
  CAmount freeColumnAmount;
  std::string number;             // first 20 characters of the number
  std::string nip;                // 13
  std::string contractorName;     // 40
  std::string contractorAddress;  // 56
  std::string account;            // 10
  std::string description;        // 35
  std::string remarks;            // 15
  std::uint8_t inBook = 0;
  std::uint8_t inVat = 0;
  std::uint8_t group = 0;
  std::uint8_t subKind = 0;
  std::uint8_t specialForm = 0;
  std::uint8_t salesRelation = 0;
  std::uint8_t deductVat = 0;
  std::uint8_t netToBook = 0;
  std::uint8_t zeroRateKind = 0;
  std::uint8_t zeroRateArt129 = 0;
  CAmount netExempt;
  CAmount netZero;
  CAmount netSuperReduced;
  CAmount vatSuperReduced;
  CAmount netTaxi;
  CAmount vatTaxi;
  CAmount netReduced;
  CAmount vatReduced;
  std::int32_t spareLong = 0;
  PackedDate receiptDate = 0;
  CAmount totalAmount;
  CAmount spareAmount1;
  CAmount spareAmount2;
  CAmount netBasic;
  CAmount vatBasic;
  std::uint8_t jpkDocType = 0;
  std::uint8_t hasPayments = 0;
  std::string vatPrefix;  // two letters, or empty
  std::uint8_t spareByte1 = 0;
  CAmount netNotSubject;
  CAmount netFarmer;
  CAmount vatFarmer;
  std::uint8_t vatFlags = 0;
  std::uint8_t vatDueKind = 0;
  std::uint8_t vatRateSet = 0;  // rate set + 1; 0 = the set of DocDate's month
  std::uint8_t docFlags = 0;
  std::uint8_t vehicleMode = 0;

  // Ledger columns.
  PackedDate InvDate = 0;
  PackedDate AgeDate = 0;
  std::uint16_t VATZD = 0;  // MonthIndex
  std::uint16_t IVA = 0;    // MonthIndex
  std::uint8_t spareByte2 = 0;
  std::string RD;      // 80
  std::string NrCont;  // characters 21 to 36 of the number
  static constexpr std::size_t kNrContChars = 16;
  std::int32_t proc = 0;
  std::int32_t GTU = 0;
  PackedDate sprz_kor = 0;
  CAmount open_amt;
  PackedDate cy_date = 0;
  std::string cy_code = "PLN";
  std::int32_t xrate = 10;
  std::string name;  // the whole name when longer than 40 characters
  std::string addr;  // the whole address when longer than 56 characters
  std::string xid;
  std::string ref;  // KSeF number
  // What the JPK_V7 (3) registers say of a document without a KSeF number
  // (Ledger.ksef_ozn): ksefmark::kByKind lets its kind tell.
  std::uint8_t ksefMark = 0;
  // The whole tax number (without a country kept apart) when the packed nip
  // cannot hold it, else empty; at most kTinChars characters (the column's room).
  std::string tin;
  static constexpr std::size_t kTinChars = 50;
  bool np_zdrow = false;
  bool kaso_pit = false;
  // The row's colour mark (Ledger.pal); the lists read and write it
  // themselves, the row reader and writer leave it alone.
  std::uint8_t pal = 0;

  DocRecord() = default;  // the cleared record
  DocRecord(const DocRecord&) = default;
  DocRecord& operator=(const DocRecord&) = default;
  ~DocRecord() override = default;

  void Clear();
  // The posting of a new document: posted to the book as a sale of goods and
  // services, ordinary form, for taxed sales, VAT deducted, net to the book.
  void SetInitialPosting();
  void Init(int registerKind, PackedDate eventDate, std::uint8_t lumpSumRateCode);

  // The current Ledger row into the record. A database failure is shown
  // unless quiet; false then, for packed columns of the wrong length and for
  // a null ID (the record is partly filled and must not be used; a total
  // stops with ThrowDamagedDocument). A damaged value (3049)
  // passes to the caller, quiet or not, as in the readings below.
  bool ReadLedgerRow(platform::dao::CdbRecordset& ledger, bool quiet);
  // The same with the columns resolved once (a walk of many rows).
  bool ReadLedgerRow(platform::dao::CdbRecordset& ledger, const LedgerRowColumns& columns,
                     bool quiet);
  // Only the figures of the current row, as ReadLedgerRow reads them: ID,
  // DocDate, DataVAT, the packed block's codes, dates and amounts (not its
  // texts), the months IVA and VATZD, proc, sprz_kor, the currency and its
  // rate, np_zdrow. Every other member stays as it was (a cleared record:
  // what sums of the documents' amounts and codes need, read cheaply).
  // False for packed columns of the wrong length and for a null ID; database
  // failures pass to the caller.
  bool ReadLedgerFigures(platform::dao::CdbRecordset& ledger, const LedgerFigureColumns& columns);
  // The same, keeping the packed block and the columns' values, from which
  // SetFigures makes the same figures again.
  bool ReadLedgerFigures(platform::dao::CdbRecordset& ledger, const LedgerFigureColumns& columns,
                         docblock::Block& block, LedgerFigureValues& values);
  // The figures of a block and its row's figure columns, as ReadLedgerFigures
  // makes them.
  void SetFigures(const docblock::Block& block, const LedgerFigureValues& values);
  // The figures with what a list of the document's unpaid debts shows: the
  // packed block's texts, InvDate, AgeDate, NrCont, name and tin, as
  // ReadLedgerRow reads them. A database failure is shown unless quiet;
  // false then, for packed columns of the wrong length and for a null ID.
  bool ReadLedgerDebtor(platform::dao::CdbRecordset& ledger, const LedgerDebtorColumns& columns,
                        bool quiet);
  // The debtor's reading with ord and GTU, of the block's texts only those
  // that name the document and its contractor (DecodePartyTexts): what a row
  // of a VAT register file takes, as ReadLedgerRow reads it. Failures as
  // ReadLedgerDebtor's.
  bool ReadLedgerRegisterRow(platform::dao::CdbRecordset& ledger,
                             const LedgerRegisterColumns& columns, bool quiet);
  // The same record of the block and figure values an earlier reading of
  // the row kept (ReadLedgerFigures), with the rest of the row's columns
  // read from ledger, a walk of the same row. Failures as ReadLedgerDebtor's.
  bool ReadRegisterRowFrom(const docblock::Block& block, const LedgerFigureValues& figures,
                           platform::dao::CdbRecordset& ledger,
                           const LedgerRegisterExtraColumns& columns, bool quiet);
  // The record into the current row (the caller has called AddNew or Edit and
  // calls Update). A database failure is shown and gives false, or with
  // rethrow passes on unshown, for the caller to roll back and show.
  bool WriteLedgerRow(platform::dao::CdbRecordset& ledger, std::span<const DocPayment> payments,
                      bool rethrow);

  // Totals; null travels through them.
  CAmount NetTotal() const;
  CAmount VatTotal() const;
  CAmount GrossTotal() const { return NetTotal() + VatTotal(); }
  CAmount TaxedNetTotal() const;
  // The document's full amount: gross when in VAT, else totalAmount for the
  // vehicle modes 3 and 4, else bookAmount.
  CAmount GetBookAmount() const;
  void ComputeTotals();
  // The first figure of the document past the amount's range (null): an
  // amount of a rate, a total the registers or the book take, or one of
  // them in złoty; named as a message gives it ("Kwota brutto"), empty when
  // every one is whole. Such a document is not saved: its book row and
  // register lines would hold no amount.
  std::string FigurePastRange() const;
  // Every amount into PLN at the document's rate, once: afterwards the code
  // is empty and the rate 0, and a further call does nothing.
  void ConvertToPln();
  // Amounts in a currency that ConvertToPln would change.
  bool NeedsConversionToPln() const { return cy_code != "PLN" && (xrate <= -10 || xrate >= 10); }
  void ScaleAmounts(CAmount newGross);

  // Texts, cut to what their members hold.
  void SetNumber(std::string_view text);
  std::string GetNumber() const;
  void SetContractorName(std::string_view text);
  std::string GetContractorName() const;
  void SetContractorAddress(std::string_view text);
  std::string GetContractorAddress() const;
  // Setting the number the record already gives keeps its country and its
  // whole form.
  void SetContractorNip(std::string_view text);
  // A number with the country that issued it: joined when they make a valid
  // EU VAT number, else the country kept apart (in vatPrefix). A valid EU
  // VAT number beginning with the country's code holds it once ("DE" and
  // "DE136695976" are DE136695976).
  void SetContractorTaxId(std::string_view country, std::string_view number);
  // The number, with its EU prefix when it has one; a country kept apart is
  // not part of it.
  std::string GetContractorVatId() const;
  // The country kept apart from the number, else empty.
  std::string GetTaxIdCountry() const;
  // The contractor's VAT number in its one form for keys and comparisons
  // (VatIdKey of the country kept apart and the number): the same however
  // it was spelt when stored.
  std::string GetVatIdKey() const;
  void SetAccount(std::string_view text);
  void SetDescription(std::string_view text);
  void SetRemarks(std::string_view text);
  void SetRdDescription(std::string_view text);
  void SetDescriptionFromKind();
  void DeriveOrd(std::string_view mask);

  // Codes and tests.
  int GetVatRateEra() const;
  bool EnsureVatRateEra();
  int GetVehicleMode() const;
  bool IsVehicleCostDocument() const;
  bool IsVatInBook() const;
  bool IsFuelOrCarVat() const;
  bool IsCashPitAllowed() const;
  // An ordinary entry of the sales register: in VAT, a sale, no output VAT kind.
  bool IsOrdinarySale() const;
  // A sale where the buyer is the taxpayer.
  bool IsBuyerLiableSupply() const;
  // Such a sale of services (art. 17 ust. 1 pkt 8), not of goods (pkt 7).
  bool IsBuyerLiableServices() const {
    return group == 1 && vatDueKind == 3 && (docFlags & docflag::kBuyerLiableServices) != 0;
  }
  // In VAT with an output VAT of its own, or a fuel or vehicle purchase
  // without deduction: such documents count in the month of DocDate.
  bool CountsInEventMonth() const;
  bool IsSale() const { return group == 1; }
  // sprz_kor holds the date of the sale a bad-debt correction corrects; a tax
  // due booked in a later month than its sale keeps that date of sale there.
  bool IsTaxDueWithItsSaleDate() const { return sprz_kor != 0 && group != 1 && vatDueKind != 0; }
  bool IsBadDebtCorrection() const { return sprz_kor != 0 && !IsTaxDueWithItsSaleDate(); }

  // Why the document cannot be saved into a register of the kind, as the
  // message gives it ("Dokument nr ... z dnia ... ma ..."); empty when it can.
  // A posting the register has no place for (a group or sub-kind it does not
  // have, a fixed asset in the tax book, a cost in the lump-sum record) and,
  // for the lump-sum record, a rate code its event year does not have are
  // refused by every save rather than made into another posting or rate; so
  // is a foreign currency without a rate above zero, whose amounts would be
  // counted as złoty.
  std::string SaveRefusal(int registerKind) const;
  // The refusal of a foreign currency without a rate above zero, named as
  // SaveRefusal names it; empty when the rate is sound.
  std::string RateRefusal() const;
  // Preparation for saving a document SaveRefusal lets through.
  bool Normalize(int registerKind, int daysInMonth, bool computeTotals);
  void ComputeRegisterMarks(int registerKind);
  void ComputeDeadlines(std::span<const DocPayment> payments, PackedDate& dk, PackedDate& dp) const;
  void ComputeOpenAmount(std::span<const DocPayment> payments);

  void MoveDatesToMonth(int year, int month);

 private:
  // After a read: the older stored forms of the vehicle mode, the JPK type
  // and the procedure marks (procNull: the proc column was null).
  void ReadOlderForms(bool procNull);
  // ReadLedgerFigures, keeping the packed block read.
  bool ReadFigures(platform::dao::CdbRecordset& ledger, const LedgerFigureColumns& columns,
                   docblock::Block& block);
  // The debtor's columns but the figures, after them.
  void ReadDebtorColumns(platform::dao::CdbRecordset& ledger, const LedgerDebtorColumns& columns);
  void ReadDebtorColumns(platform::dao::CdbRecordset& ledger, int invDateAt, int ageDateAt,
                         int nrContAt, int nameAt, int tinAt);
  // A register row's columns but the figures, after them and the block's
  // party texts.
  void ReadRegisterColumns(platform::dao::CdbRecordset& ledger, const docblock::Block& block,
                           const LedgerRegisterExtraColumns& columns);

 public:
  // ReportDocument.
  std::unique_ptr<ReportDocument> Clone() const override;
  long GetId() const override { return ID; }
  std::string GetLabelText() const override { return description; }
  int GetYear() const override { return PackedYear(DocDate); }
  bool HasPurchaseRestriction() const override { return inVat && group != 1; }
};

// "<figure> dokumentu nr <number> z dnia <event date> przekracza zakres
// kwoty." (without the number when it has none).
std::string FigurePastRangeText(const DocRecord& record, std::string_view figure);

// A lump-sum firm's record holds its revenue alone: a purchase of such a
// firm goes to its VAT register only, as the document entry posts it. Clears
// inBook of a purchase (group other than 1) of a firm of register kind 1 or
// 2; changes nothing else.
void KeepPurchaseOutOfLumpSumRecord(DocRecord& record, int registerKind);

// inBook and (group not 6 or the event year 2016 or later).
bool IsCashPitAllowed(bool inBook, int group, int eventYear);
// The procedure marks kept for a VAT year and a posting group.
void NormalizeProcedureFlags(int vatYear, int group, std::int32_t& proc);

// A sale the cash method of VAT leaves at its general tax point: an
// intra-Community supply of goods (VAT act art. 21 ust. 6, the supply of
// art. 20 ust. 1: the invoice's date, at the latest the 15th of the next
// month). A sale whose buyer is the taxpayer (vatDueKind) has no register
// lines of its own either way.
bool IsOutsideCashMethod(const DocRecord& record);

// The last year in which the VAT bad-debt relief of a sale issued in
// issueYear may be made (the year of its VAT-ZD month): the VAT act's
// art. 89a ust. 2 pkt 5 allows it while three years, counted from the end of
// the year of issue, have not passed, from 2021 on; two years before 2021.
int LastYearOfVatBadDebtRelief(int issueYear);
// The same for the income-tax decrease of an unpaid sale (PIT act art. 26i,
// for the advances by art. 44 ust. 17): two years counted from the end of the
// year of issue. The decrease's year is that of its date (DP).
int LastYearOfPitBadDebtDecrease(int issueYear);
// The issue date the limits count from: the invoice's, else the event date.
PackedDate BadDebtIssueDate(const DocRecord& record);

// DK (costs) and DP (revenue): the dates by which an unpaid document is to be
// corrected in the book; no DP for a sale past the limit of art. 26i.
void ComputeBadDebtDeadlines(const DocRecord& record, std::span<const DocPayment> payments,
                             PackedDate& dk, PackedDate& dp);
// The unpaid part of the book amount, never of the opposite sign.
CAmount RemainingAfterPayments(const DocRecord& record, std::span<const DocPayment> payments);

// The document's payments (doc_pay on PrimaryKey), at most 256, in index
// order. A database failure is shown and gives false.
bool LoadDocPayments(platform::dao::CdbRecordset& docPay, std::int32_t id,
                     std::vector<DocPayment>& payments);
// The same with database failures passed to the caller.
void ReadDocPayments(platform::dao::CdbRecordset& docPay, std::int32_t id,
                     std::vector<DocPayment>& payments);
// The payment of the current doc_pay row (of any recordset over its fields).
DocPayment ReadDocPaymentRow(platform::dao::CdbRecordset& docPay);
// The payments of many documents in one pass, by document ID: the doc_pay
// rows of the documents whose IDs the query selects (its one column), each
// document's in index order, at most 256. Database failures pass to the
// caller.
using DocPaymentsById = std::unordered_map<std::int32_t, std::vector<DocPayment>>;
void ReadPaymentsOfDocuments(platform::dao::CdbDatabase& db, const std::string& idQuery,
                             const std::vector<platform::dao::Variant>& params,
                             DocPaymentsById& out);
// Writes the payments with ord = their position; first deletes the
// document's rows when deleteOld is set. Database failures pass to the
// caller. The number written.
int SaveDocPayments(platform::dao::CdbRecordset& docPay, std::int32_t id,
                    std::span<const DocPayment> payments, bool deleteOld);

// The running sequence number in a document number: each character of the
// format is found in turn after the previous one (0 when one is missing),
// then non-digits are skipped and the digits that follow read (0 when none).
unsigned ExtractNumberSequence(std::string_view format, std::string_view number);
