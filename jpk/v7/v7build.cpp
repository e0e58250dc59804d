// The JPK_V7 from the books: taxpayer, register sums of the declaration and
// the rows of both registers, into the document's computed copies.
#include <algorithm>
#include <climits>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/dates/calendar.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/text/identifiers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docblock.h"
#include "documents/record/doccodes.h"
#include "documents/record/docrecord.h"
#include "documents/sums/monthrows.h"
#include "documents/sums/monthsums.h"
#include "documents/sums/ratefigures.h"
#include "documents/sums/registrationpart.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/kit/runprogress.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/periods.h"
#include "firms/shares.h"
#include "firms/taxoffice.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/common/jpklongread.h"
#include "jpk/v7/v7document.h"
#include "jpk/v7/v7ksef.h"
#include "shell/app/appstate.h"
#include "shell/app/programsettings.h"
#include "vatdeclarations/vat7/vat7boxes.h"
#include "vatdeclarations/vat7/vat7reading.h"
#include "vatrates/deduction/deductionratio.h"
#include "vatrates/rates/vatrates.h"
#include "vatregisters/print/registerdata.h"

namespace dao = platform::dao;

namespace {

constexpr std::uint32_t kMargin = v7mark::kMR_T | v7mark::kMR_UZ;

// A failure already told the user; the build ends.
struct ShownFailure {};

// A row that cannot be read ends the build (DamagedDocument, told by Run).
void ReadRow(dao::CdbDatabase& db, dao::CdbRecordset& rs, const LedgerRegisterColumns& columns,
             DocRecord& doc) {
  if (!doc.ReadLedgerRegisterRow(rs, columns, true)) ThrowDamagedDocument(db, rs);
}

// The Ledger rows of a walk with what the rows of the registers take.
std::string LedgerRows(const char* rest) {
  return "SELECT " + LedgerRegisterColumns::SelectList() + " FROM Ledger " + rest;
}

// A handed reading's documents that are not those of the month's walk (a
// reading's fault): the build reads the file instead.
struct KeptRowsDiffer {};

std::uint16_t MonthNumber(int year, int month) {
  MonthIndex m;
  return m.Set(year, month);
}

// The before and after sums of the purchases deducted by the proportion, by
// category (0 fixed assets, 1 other purchases).
struct RatioSums {
  CAmount vatBefore[2], vatAfter[2], netBefore[2], netAfter[2];
};

// A document's place in the register of the other transactions: a missing
// order sorts first, as the database sorts it.
struct DocPlace {
  PackedDate date;
  std::int64_t ord;
  std::int32_t id;
  bool operator<(const DocPlace& o) const {
    return std::tie(date, ord, id) < std::tie(o.date, o.ord, o.id);
  }
};

// The rows' contractor numbers of the documents' tax numbers (JpkRowNumber):
// a register names the same contractors again and again, and telling a
// tax number costs more than the rest of a row.
class RowNumbers {
 public:
  const std::string& Of(const DocRecord& doc, bool& countryApart) {
    std::string key = doc.vatPrefix;
    key += '\x1f';
    key += doc.tin;
    key += '\x1f';
    key += doc.nip;
    auto it = known_.find(key);
    if (it == known_.end()) {
      if (known_.size() >= 4096) known_.clear();
      bool apart = false;
      std::string number = JpkRowNumber(doc, apart);
      it = known_.emplace(std::move(key), std::make_pair(std::move(number), apart)).first;
    }
    countryApart = it->second.second;
    return it->second.first;
  }

 private:
  std::unordered_map<std::string, std::pair<std::string, bool>> known_;
};

// The walk of one build: the firm's tables, the progress window and the
// shared state of the loops.
class Builder {
 public:
  Builder(V7Document& doc, bool asking, const Vat7Reading* vat7)
      : d_(doc), asking_(asking), vat7_(vat7) {}
  bool Run();

 private:
  bool Taxpayer();
  void TellRowsLost();
  bool RegisterSums();
  bool SalesRegister();
  // What a registration gives: no row, a row, a row only after a question
  // (asked later, in the register's order) or the end of the build.
  enum class Made { kNone, kRow, kLater, kStop };
  // The row of a register line of the date and gross sum.
  Made SalesRowOf(DocRecord& doc, PackedDate date, CAmount sum, bool mayAsk, SprzedazRow& r);
  // The registrations of a register in its order; lines of one registration
  // (same date, order and document) are one.
  Registrations ReadRegistrations(const char* sql, bool merge);
  // The month's documents, each read once in file order: rows of both
  // registers placed, the other transactions and margin purchases chosen.
  bool ReadMonth();
  // The documents dated in the register month, in file order: with the
  // columns of a register row, or (the stretch of a handed reading) those
  // its figures lack.
  dao::CdbRecordset MonthInFileOrder();
  bool OtherTransactions();
  void ExtraSalesRow();
  bool PurchaseRegister();
  bool Corrections89b1();
  bool Corrections89b4();
  bool MarginPurchases();
  void ExtraPurchaseRow();

  // The document of an ID this build's walk met (or a handed scan listed),
  // read again for its row. One the file no longer holds (deleted meanwhile,
  // at another workstation) would leave the rows short of what the books and
  // the declaration's figures count: a DamagedDocument.
  void ReadById(std::int32_t id, DocRecord& doc);
  // The documents of a walk by correction month (IVA, then file order) with
  // their payments, each given to visit until it returns false.
  template <class Visit>
  void WalkCorrections(const char* where, std::vector<dao::Variant> params, Visit visit);
  // The same of the documents a handed scan visited, by their IDs: those the
  // month's walk read as they were read there, the others read by ID.
  template <class Visit>
  void VisitListed(const std::vector<std::int32_t>& ids, Visit visit);
  // A document the month's walk read, kept for the art. 89b passes when a
  // handed scan listed it.
  void KeepCorrected(const DocRecord& doc);
  // A purchase row of a document with the dates, type and marks of the
  // purchase register.
  ZakupRow PurchaseRowOf(const DocRecord& doc) const;
  // A purchase line's row, the proportion's sums counted.
  Made PurchaseRowOf(DocRecord& doc, PackedDate date, CAmount payAmt, bool mayAsk, RatioSums& rs,
                     ZakupRow& r);
  bool Step(PackedDate date);
  PackedDate DateOf(const Registration& reg) const { return MakePackedDate(year_, month_, reg.Day()); }
  bool Cancelled() const { return cancelled_; }
  void DropPlaced() {
    d_.rows().DropPlaced(V7RowStore::kBooksSales);
    d_.rows().DropPlaced(V7RowStore::kBooksPurchases);
  }

  V7Document& d_;
  bool asking_;
  // The VAT-7's reading of the period, while the file is as it read it.
  const Vat7Reading* vat7_;
  DbRef ref_;
  std::vector<std::int32_t> marginIds_;
  // What ReadMonth leaves for the passes in the registers' order.
  Registrations salesRegs_, purchaseRegs_;
  std::vector<std::int32_t> salesLater_, purchaseLater_, purchaseUnread_;
  std::vector<DocPlace> chosen_;
  // The payments of the documents whose correction month (IVA) lies from
  // five years back to the period's end, read by the declaration's scan.
  DocPaymentsById scanPayments_;
  // The month's rows the VAT-7 read, while its reading holds, and its
  // documents by ID; the documents of its scan's art. 89b walks.
  const MonthRows* rows_ = nullptr;
  const Vat7CorrectionDocs* correctionDocs_ = nullptr;
  std::unordered_set<std::int32_t> correctionIds_;
  std::unordered_map<std::int32_t, DocRecord> corrected_;
  const DocPaymentsById* scanned_ = &scanPayments_;  // or the VAT-7's
  bool paymentsScanned_ = false;
  RatioSums ratioSums_;
  mutable RowNumbers numbers_;
  std::unique_ptr<JpkLongRead> longRead_;
  std::unique_ptr<RunProgress> progress_;
  CRatio ratio_;
  bool ratioForNet_ = false;
  bool halfNet_ = false;
  bool doNotAsk_ = false;
  bool cancelled_ = false;
  int year_ = 0;
  int month_ = 0;
  PackedDate first_ = 0, last_ = 0;           // the register month
  PackedDate declFirst_ = 0, declLast_ = 0;   // the declaration period
};

bool Builder::Step(PackedDate date) {
  if (progress_) {
    progress_->SetPos(static_cast<int>(PackedDay(date)));
    if (progress_->Pump()) cancelled_ = true;
  }
  return !cancelled_;
}


void Builder::ReadById(std::int32_t id, DocRecord& doc) {
  static const std::string sql = LedgerRows("WHERE ID = ?");
  dao::CdbRecordset rs = ref_.GetDatabase()->OpenRecordset(sql, dao::dbOpenForwardOnly,
                                                           dao::dbReadOnly, {dao::Variant::Long(id)});
  if (rs.GetEOF()) throw DamagedDocument{id, {}};
  ReadRow(*ref_.GetDatabase(), rs, LedgerRegisterColumns(rs), doc);
}

template <class Visit>
void Builder::WalkCorrections(const char* where, std::vector<dao::Variant> params, Visit visit) {
  // The payments of the walk's documents in one pass, not a seek each; the
  // declaration's scan has read them already.
  DocPaymentsById own;
  if (!paymentsScanned_)
    ReadPaymentsOfDocuments(*ref_.GetDatabase(), std::string("SELECT ID FROM Ledger WHERE ") + where,
                            params, own);
  const DocPaymentsById& payments = paymentsScanned_ ? *scanned_ : own;
  dao::CdbRecordset rs = ref_.GetDatabase()->OpenRecordset(
      LedgerRows("WHERE ") + where + " ORDER BY IVA, rowid", dao::dbOpenForwardOnly,
      dao::dbReadOnly, params);
  const LedgerRegisterColumns columns(rs);
  static const std::vector<DocPayment> kNone;
  DocRecord doc;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    ReadRow(*ref_.GetDatabase(), rs, columns, doc);
    const auto it = payments.find(doc.ID);
    if (!visit(doc, it == payments.end() ? kNone : it->second)) return;
  }
}

void Builder::KeepCorrected(const DocRecord& doc) {
  if (correctionIds_.count(doc.ID)) corrected_.try_emplace(doc.ID, doc);
}

template <class Visit>
void Builder::VisitListed(const std::vector<std::int32_t>& ids, Visit visit) {
  static const std::vector<DocPayment> kNone;
  DocRecord doc;
  for (const std::int32_t id : ids) {
    if (const auto it = corrected_.find(id); it != corrected_.end())
      doc = it->second;
    else
      ReadById(id, doc);
    const auto paid = scanned_->find(doc.ID);
    if (!visit(doc, paid == scanned_->end() ? kNone : paid->second)) return;
  }
}

bool Builder::Run() {
  year_ = d_.year();
  month_ = d_.month();
  first_ = MakePackedDate(year_, month_, 1);
  last_ = PackedLastDayOfMonth(year_, month_);
  declFirst_ = MakePackedDate(year_, d_.FirstMonthOfPeriod(), 1);
  declLast_ = PackedLastDayOfMonth(year_, d_.LastMonthOfPeriod());
  halfNet_ = GetProgramSettings().halfNetCars != 0;
  d_.booksSums.Clear();
  d_.rows().Clear(V7RowStore::kBooksSales);
  d_.rows().Clear(V7RowStore::kBooksPurchases);

  {
    // The taxpayer's rows of the main file under one lock of it, held no
    // longer: the rest of the build reads the firm's file.
    std::optional<dao::CdbReadHold> mainHold;
    if (dao::CdbDatabase* main = GetMainDatabase()) mainHold.emplace(*main);
    if (!Taxpayer()) return false;
  }
  try {
    OpenFirmDatabase(ref_, d_.firmId());
    dao::CdbDatabase& db = *ref_.GetDatabase();
    longRead_ = std::make_unique<JpkLongRead>(db);
    // Anything written to the file since the VAT-7 read it (here, or a
    // document saved by another workstation) and it is read again.
    if (vat7_ && !(vat7_->Of(d_.firmId(), year_, d_.FirstMonthOfPeriod(), d_.LastMonthOfPeriod()) &&
                   db.GetChangeMark() == vat7_->mark))
      vat7_ = nullptr;
    if (vat7_) {
      ratio_ = vat7_->proportion.ratio;
      ratioForNet_ = vat7_->proportion.forNet;
      // The rows the month sums' walk read of the register month.
      if (vat7_->rows.Of(year_, month_)) rows_ = &vat7_->rows;
    } else {
      std::uint8_t flag = 0;
      ratio_ = ReadDeductionRatio(db, year_ - 1, &flag, 1);
      ratioForNet_ = flag != 0;
    }
    if (d_.HasDeclaration() && !RegisterSums()) return false;
    progress_ = CreateRunProgress(true);
    progress_->SetRange(static_cast<int>(PackedDay(last_)));
    bool ok = SalesRegister() && (Cancelled() || OtherTransactions());
    if (ok && !Cancelled()) {
      ExtraSalesRow();
      ok = PurchaseRegister() && (Cancelled() || Corrections89b1()) &&
           (Cancelled() || Corrections89b4()) && (Cancelled() || MarginPurchases());
      if (ok && !Cancelled()) ExtraPurchaseRow();
    }
    progress_.reset();
    if (!ok || Cancelled()) DropPlaced();
    if (!ok) {
      TellRowsLost();
      return false;
    }
  } catch (const dao::CdbException& e) {
    progress_.reset();
    DropPlaced();
    ShowDaoError(e);
    return false;
  } catch (const ShownFailure&) {
    progress_.reset();
    DropPlaced();
    return false;
  } catch (const DamagedDocument& damaged) {
    progress_.reset();
    DropPlaced();
    MsgBox(DamagedDocumentText(damaged, "pliku JPK"));
    return false;
  }
  if (Cancelled()) {
    MsgBox("Tworzenie JPK_V7 przerwane przez użytkownika");
    return false;
  }
  TellRowsLost();
  return d_.rows().ok();
}

void Builder::TellRowsLost() {
  // A row the spool file could not take stops the build where it was made,
  // with nothing said there.
  if (!d_.rows().ok()) d_.ShowWriteFailure();
}

bool Builder::Taxpayer() {
  return d_.ReadFirmTaxpayer() && CheckTaxOfficeCode(d_.taxOfficeCode, true);
}

bool Builder::RegisterSums() {
  const int firstMonth = d_.FirstMonthOfPeriod();
  const int lastMonth = d_.LastMonthOfPeriod();
  std::optional<MonthSumsArray> ownSums;
  std::optional<MonthSettings> ownSettings;
  if (!vat7_) {
    if (!ownSums.emplace(d_.firmId(), year_, firstMonth, lastMonth).Compute(false)) return false;
    if (!ownSettings.emplace(d_.firmId(), year_, firstMonth, lastMonth).Load()) return false;
  }
  const MonthSumsArray& sums = vat7_ ? *vat7_->sums : *ownSums;
  const MonthSettings& settings = vat7_ ? *vat7_->settings : *ownSettings;
  // A database error here ends the build: a declaration without its bad-debt
  // corrections must not be offered as complete; so does a document that
  // cannot be read.
  Vat7Corrections corrections;
  // The scan reads the payments of every document the corrections' walks
  // below reach; they are kept for them. The VAT-7's scan read them too,
  // and its corrections are these under the same edition's rules.
  scanPayments_.clear();
  if (vat7_ && (!vat7_->scanned || vat7_->edition == kVat7LastEdition)) {
    corrections = vat7_->corrections;
    scanned_ = &vat7_->payments;
    paymentsScanned_ = vat7_->scanned;
    if (vat7_->scanned && vat7_->correctionDocs.listed) correctionDocs_ = &vat7_->correctionDocs;
  } else {
    paymentsScanned_ =
        ScanVat7Documents(*ref_.GetDatabase(), year_, firstMonth, lastMonth, kVat7LastEdition,
                          ratio_, corrections, nullptr, &scanPayments_);
  }
  const Vat7Boxes boxes = ComputeVat7Boxes(sums, settings, kVat7LastEdition,
                                           {ratio_, ratioForNet_}, halfNet_, corrections);
  // The declaration's sums by their numbers: the VAT-7's boxes but those
  // the JPK_V7 has no position for (supplies and acquisitions under art. 17
  // ust. 1 pkt 7 or 8, which the file cannot carry).
  V7RegSums& s = d_.booksSums;
  for (int box = 0; box <= 20; ++box) s.P(10 + box) = boxes.box[static_cast<std::size_t>(box)];
  s.P(31) = boxes.box[22];
  s.P(32) = boxes.box[23];
  for (int box = 26; box <= 29; ++box) s.P(14 + box) = boxes.box[static_cast<std::size_t>(box)];
  s.P(46) = boxes.box[30];
  s.P(47) = boxes.box[31];
  s.P(68) = boxes.box[vat7box::kArt89aNet];
  s.P(69) = boxes.box[vat7box::kArt89aVat];
  // A sum past the amount's range declares nothing.
  for (int i = 0; i < V7RegSums::kCount; ++i)
    if (s.sums[static_cast<std::size_t>(i)].IsNull()) {
      ShowTotalOutOfRange("Kwota P_" + std::to_string(V7RegSums::PositionAt(i)),
                          SumsPeriodText(year_, firstMonth, lastMonth),
                          std::string("Plik ") + (d_.quarterly() ? "JPK_V7K" : "JPK_V7M") +
                              " nie został utworzony.");
      return false;
    }
  return true;
}

// Where each document's registrations are: their places in the register,
// by document and then place.
std::vector<std::int32_t> PlacesByDocument(const Registrations& regs) {
  std::vector<std::int32_t> places(regs.size());
  for (std::size_t i = 0; i < regs.size(); ++i) places[i] = static_cast<std::int32_t>(i);
  std::sort(places.begin(), places.end(), [&regs](std::int32_t a, std::int32_t b) {
    const std::int32_t x = regs[static_cast<std::size_t>(a)].id,
                       y = regs[static_cast<std::size_t>(b)].id;
    return x != y ? x < y : a < b;
  });
  return places;
}

// The checks before a row ask nothing of a document with all of these.
bool CompleteForJpk(const DocRecord& doc) {
  return doc.InvDate && !TrimBlanks(doc.GetNumber()).empty() &&
         !TrimBlanks(doc.GetContractorName()).empty() &&
         !TrimBlanks(doc.GetContractorVatId()).empty();
}

Builder::Made Builder::SalesRowOf(DocRecord& doc, PackedDate date, CAmount sum, bool mayAsk,
                                  SprzedazRow& r) {
  if (doc.netBasic.IsZero() && doc.netReduced.IsZero() && doc.netSuperReduced.IsZero() &&
      doc.netFarmer.IsZero() && doc.netZero.IsZero() && doc.netExempt.IsZero() &&
      doc.netNotSubject.IsZero() && doc.vatBasic.IsZero() && doc.vatReduced.IsZero() &&
      doc.vatSuperReduced.IsZero() && doc.vatFarmer.IsZero())
    return Made::kNone;
  if (asking_ && !mayAsk && !CompleteForJpk(doc)) return Made::kLater;
  if (CheckSalesDocForJpk(doc, asking_, last_, doNotAsk_)) return Made::kStop;
  const CAmount before = RegisteredBefore(*ref_.GetDatabase(), RegisterTable::kSales, doc.ID, date,
                                          doc.GrossTotal(), sum);
  const RateFigures f = RateFigures::PartInPln(doc, before, sum);
  r = SprzedazRow();
  r.number = numbers_.Of(doc, r.countryApart);
  r.name = doc.GetContractorName();
  r.document = doc.GetNumber();
  r.issueDate = doc.InvDate;
  r.saleDate = doc.sprz_kor ? doc.sprz_kor : doc.DocDate;
  if (r.saleDate == r.issueDate) r.saleDate = 0;
  r.docType = doc.jpkDocType;
  r.marks = static_cast<std::uint32_t>(doc.proc);
  r.gtu = static_cast<std::uint32_t>(doc.GTU);
  if (V7HasKsefReference(d_.PeriodVariant()))
    SetV7KsefReference(r, doc, r.docType == 2 || r.docType == kJpkRO);
  if (doc.sprz_kor) {
    if (d_.PeriodVariant() == 0) {
      r.correctionKind = 3;
    } else if (f.NetTotal() > CAmount()) {
      r.correctionKind = 2;
      r.correctionDate = doc.receiptDate;
    } else {
      r.correctionKind = 1;
      r.correctionDate = doc.AgeDate;
    }
  }
  r.K(10) = f.netExempt;
  if (!f.netNotSubject.IsZero() && !(doc.vatFlags & vatflag::kNotSubjectNoDeduction)) {
    r.K(11) = f.netNotSubject;
    if (doc.vatFlags & vatflag::kArt100) r.K(12) = f.netNotSubject;
  }
  const int zeroKind = doc.zeroRateKind;
  if (zeroKind != 1 && zeroKind != 2) r.K(13) = f.netZero;
  if (zeroKind == 0 && doc.zeroRateArt129) r.K(14) = f.netZero;
  if (zeroKind == 2) r.K(21) = f.netZero;
  if (zeroKind == 1) r.K(22) = f.netZero;
  r.K(15) = f.netSuperReduced;
  r.K(16) = f.vatSuperReduced;
  r.K(17) = f.netReduced;
  r.K(18) = f.vatReduced;
  r.K(19) = f.netBasic;
  r.K(20) = f.vatBasic;
  if ((r.marks & kMargin) && r.docType != 2) {
    r.margin = true;
    r.marginAmount = f.GrossTotal() - f.netTaxi - f.vatTaxi;
  }
  return Made::kRow;
}

Registrations Builder::ReadRegistrations(const char* sql, bool merge) {
  dao::CdbRecordset rs = ref_.GetDatabase()->OpenRecordset(
      sql, dao::dbOpenForwardOnly, dao::dbReadOnly,
      {dao::Variant::Long(static_cast<std::int32_t>(first_)),
       dao::Variant::Long(static_cast<std::int32_t>(last_))});
  const int fDate = rs.FieldIndex("RegDate"), fOrd = merge ? rs.FieldIndex("DocOrd") : -1,
            fId = rs.FieldIndex("DocID"), fAmt = rs.FieldIndex(merge ? "RegAmt" : "PayAmt");
  Registrations regs;
  while (!rs.GetEOF()) {
    const auto regDate = static_cast<PackedDate>(rs.FieldValue(fDate).lVal());
    const std::int32_t ord = merge ? rs.FieldValue(fOrd).lVal() : 0;
    const char* table = merge ? "SR" : "InputVAT";
    const char* amountField = merge ? "RegAmt" : "PayAmt";
    const std::int32_t id = DocumentKey(*ref_.GetDatabase(), rs, fId, table, "DocID");
    CAmount sum = RowAmount(*ref_.GetDatabase(), rs, fAmt, table, amountField);
    rs.MoveNext();
    while (merge && !rs.GetEOF() &&
           static_cast<PackedDate>(rs.FieldValue(fDate).lVal()) == regDate &&
           rs.FieldValue(fOrd).lVal() == ord && rs.FieldValue(fId).lVal() == id) {
      sum += RowAmount(*ref_.GetDatabase(), rs, fAmt, table, amountField);
      rs.MoveNext();
    }
    regs.Add(sum, id, static_cast<int>(PackedDay(regDate)));
  }
  regs.Close();
  return regs;
}

dao::CdbRecordset Builder::MonthInFileOrder() {
  dao::CdbDatabase& db = *ref_.GetDatabase();
  if (rows_)
    return OpenLedgerStretch(db, rows_->stretch,
                             std::string("ID, ") + LedgerRegisterExtraColumns::kSelectList);
  return OpenLedgerStretch(db, FindLedgerStretch(db, first_, last_),
                           LedgerRegisterColumns::SelectList());
}

bool Builder::ReadMonth() {
  // The documents dated in the month in file order (their pages in turn,
  // not jumping about as the days do), then those of the registers' lines
  // dated in other months. Rows are made and staged at their places; a
  // document the checks would ask about waits, so that questions come in
  // the registers' order, sales first. A purchase document that cannot be
  // read waits too: its message comes in its register's turn.
  // A handed reading has read the figures; the walk reads the rest.
  dao::CdbRecordset rs = MonthInFileOrder();
  const auto sales = PlacesByDocument(salesRegs_);
  const auto purchases = PlacesByDocument(purchaseRegs_);
  d_.rows().ReservePlaces(V7RowStore::kBooksSales, static_cast<std::int64_t>(salesRegs_.size()));
  d_.rows().ReservePlaces(V7RowStore::kBooksPurchases,
                          static_cast<std::int64_t>(purchaseRegs_.size()));
  using Places = std::vector<std::int32_t>;
  using Range = std::pair<Places::const_iterator, Places::const_iterator>;
  // The registrations of a document from where they begin in its list.
  auto rangeFrom = [](Places::const_iterator it, const Places& places, const Registrations& regs,
                      std::int32_t id) {
    auto end = it;
    while (end != places.end() && regs[static_cast<std::size_t>(*end)].id == id) ++end;
    return Range(it, end);
  };
  // Where each ID's registrations begin in each list, by the ID's offset
  // from the lowest: IDs are given in turn, so their span is about the
  // count; a sparse span is searched instead.
  std::int32_t lowId = INT32_MAX, highId = INT32_MIN;
  const auto widen = [&](const Places& list, const Registrations& regs) {
    if (list.empty()) return;
    // Copies: a reference to a member of the packed registration would be
    // misaligned.
    const std::int32_t first = regs[static_cast<std::size_t>(list.front())].id;
    const std::int32_t last = regs[static_cast<std::size_t>(list.back())].id;
    lowId = std::min(lowId, first);
    highId = std::max(highId, last);
  };
  widen(sales, salesRegs_);
  widen(purchases, purchaseRegs_);
  const std::int64_t span = lowId <= highId ? std::int64_t{highId} - lowId + 1 : 0;
  const bool dense = span <= 4 * static_cast<std::int64_t>(sales.size() + purchases.size()) + 64;
  const auto firstPlaces = [&](const Places& list, const Registrations& regs) {
    std::vector<std::int32_t> at(dense ? static_cast<std::size_t>(span) : 0, -1);
    if (dense)
      for (std::size_t i = list.size(); i-- > 0;)
        at[static_cast<std::size_t>(regs[static_cast<std::size_t>(list[i])].id - lowId)] =
            static_cast<std::int32_t>(i);
    return at;
  };
  // The index of an ID's first place in each list, -1 for none.
  const std::vector<std::int32_t> salesAt = firstPlaces(sales, salesRegs_),
                                  purchasesAt = firstPlaces(purchases, purchaseRegs_);
  auto range = [&](const Places& places, const Registrations& regs, std::int32_t id) {
    if (dense) {
      const std::vector<std::int32_t>& at = &places == &sales ? salesAt : purchasesAt;
      if (id < lowId || id > highId || at[static_cast<std::size_t>(id - lowId)] < 0)
        return Range(places.end(), places.end());
      return rangeFrom(places.begin() + at[static_cast<std::size_t>(id - lowId)], places, regs, id);
    }
    const auto it = std::lower_bound(places.begin(), places.end(), id,
                                     [&regs](std::int32_t place, std::int32_t v) {
                                       return regs[static_cast<std::size_t>(place)].id < v;
                                     });
    return rangeFrom(it, places, regs, id);
  };
  DocRecord read, doc;
  SprzedazRow sr;
  ZakupRow zr;
  enum class Next { kOn, kCancelled, kStop };
  // The rows of the current document's registrations: readInto reads it
  // (false when it cannot be read), unreadable ends the build for one with
  // sales lines that cannot.
  auto rowsOf = [&](auto readInto, auto unreadable, Range s, Range p) {
    const auto uses = (s.second - s.first) + (p.second - p.first);
    // A document of one registration is read straight into the working copy.
    DocRecord& target = uses > 1 ? read : doc;
    const bool readable = readInto(target);
    if (!readable && s.first != s.second) unreadable();
    if (readable) KeepCorrected(target);
    for (auto it = s.first; it != s.second; ++it) {
      const Registration& reg = salesRegs_[static_cast<std::size_t>(*it)];
      if (!Step(DateOf(reg))) return Next::kCancelled;
      if (uses > 1) doc = read;
      switch (SalesRowOf(doc, DateOf(reg), salesRegs_.AmountAt(*it), false, sr)) {
        case Made::kRow:
          if (!d_.rows().Place(V7RowStore::kBooksSales, *it, sr)) return Next::kStop;
          break;
        case Made::kLater:
          salesLater_.push_back(*it);
          break;
        case Made::kStop:
          return Next::kStop;
        case Made::kNone:
          break;
      }
    }
    for (auto it = p.first; it != p.second; ++it) {
      const Registration& reg = purchaseRegs_[static_cast<std::size_t>(*it)];
      if (!readable) {
        purchaseUnread_.push_back(*it);
        continue;
      }
      if (!Step(DateOf(reg))) return Next::kCancelled;
      if (uses > 1) doc = read;
      switch (PurchaseRowOf(doc, DateOf(reg), purchaseRegs_.AmountAt(*it), false, ratioSums_, zr)) {
        case Made::kRow:
          if (!d_.rows().Place(V7RowStore::kBooksPurchases, *it, zr)) return Next::kStop;
          break;
        case Made::kLater:
        case Made::kStop:  // asked again, and stopped, in the register's turn
          purchaseLater_.push_back(*it);
          break;
        case Made::kNone:
          break;
      }
    }
    return Next::kOn;
  };
  std::vector<DocPlace> margin;
  // The other transactions and the purchases for margin sales are chosen
  // by their packed blocks alone (read whole later, the chosen few, in the
  // register's order: event date, order, ID). byte: a byte of a block whole
  // in both parts.
  const auto choose = [&](PackedDate date, auto byte, std::uint32_t proc,
                          const dao::Variant& ordValue, std::int32_t id) {
    const bool inVat = byte(docblock::kInVat) != 0;
    const bool isMargin =
        inVat && byte(docblock::kGroup) > 1 && !byte(docblock::kDeductVat) && (proc & kMargin);
    const bool isDue = inVat && byte(docblock::kVatDueKind);
    if (!isMargin && !isDue) return;
    const DocPlace place{date,
                         ordValue.IsNull() ? std::numeric_limits<std::int64_t>::min()
                                           : static_cast<std::int64_t>(ordValue.lVal()),
                         id};
    if (isMargin) margin.push_back(place);
    if (isDue) chosen_.push_back(place);
  };
  // Marked at its first registration of either register.
  const auto markMet = [&](const Range& s, const Range& p) {
    if (s.first != s.second)
      salesRegs_[static_cast<std::size_t>(*s.first)].day |= Registration::kMet;
    else
      purchaseRegs_[static_cast<std::size_t>(*p.first)].day |= Registration::kMet;
  };
  if (rows_) {
    // The documents the reading kept, met in the same walk in turn, with
    // the columns the figures lack read from it; any other and the build
    // reads the file.
    const LedgerRegisterExtraColumns extras(rs);
    const int fId = rs.FieldIndex("ID");
    std::size_t seen = 0;
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const std::int32_t id = DocumentKey(*ref_.GetDatabase(), rs, fId, "Ledger", "ID");
      if (seen == rows_->documents.size() || rows_->documents[seen].figures.id != id)
        throw KeptRowsDiffer{};
      const MonthRows::Document* kept = &rows_->documents[seen++];
      const Range s = range(sales, salesRegs_, id);
      const Range p = range(purchases, purchaseRegs_, id);
      if (s.first != s.second || p.first != p.second) {
        markMet(s, p);
        const Next next = rowsOf(
            [&](DocRecord& target) {
              return target.ReadRegisterRowFrom(kept->block, kept->figures, rs, extras, true);
            },
            [] { throw KeptRowsDiffer{}; }, s, p);
        if (next != Next::kOn) return next == Next::kCancelled;
      }
      const auto date = static_cast<PackedDate>(kept->storedDate);
      if (!Step(date)) return true;
      choose(date, [&](int at) { return kept->block[static_cast<std::size_t>(at)]; },
             static_cast<std::uint32_t>(kept->storedProc), rs.FieldValue(extras.ord), id);
    }
    if (seen != rows_->documents.size()) throw KeptRowsDiffer{};
  } else {
    const LedgerRegisterColumns columns(rs);
    const LedgerFigureColumns& figures = columns.debtor.figures;
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const std::int32_t id = DocumentKey(*ref_.GetDatabase(), rs, figures.id, "Ledger", "ID");
      const Range s = range(sales, salesRegs_, id);
      const Range p = range(purchases, purchaseRegs_, id);
      if (s.first != s.second || p.first != p.second) {
        markMet(s, p);
        const Next next = rowsOf(
            [&](DocRecord& target) { return target.ReadLedgerRegisterRow(rs, columns, true); },
            [&] { ThrowDamagedDocument(*ref_.GetDatabase(), rs); }, s, p);
        if (next != Next::kOn) return next == Next::kCancelled;
      }
      const auto date = static_cast<PackedDate>(rs.FieldValue(figures.docDate).lVal());
      if (!Step(date)) return true;
      // The few bytes looked at in place, of a block whole in both parts.
      const dao::Variant& bin1 = rs.FieldValue(figures.bin1);
      const dao::Variant& bin2 = rs.FieldValue(figures.bin2);
      if (bin1.vt() != dao::VT_BINARY || bin1.bytes().size() != docblock::kBin1Size ||
          bin2.vt() != dao::VT_BINARY || bin2.bytes().size() != docblock::kBin2Size)
        continue;
      const auto byte = [&](int at) {
        return static_cast<unsigned char>(
            at < docblock::kBin1Size
                ? bin1.bytes()[static_cast<std::size_t>(at)]
                : bin2.bytes()[static_cast<std::size_t>(at - docblock::kBin1Size)]);
      };
      choose(date, byte, static_cast<std::uint32_t>(rs.FieldValue(figures.proc).lVal()),
             rs.FieldValue(columns.ord), id);
    }
  }
  std::sort(margin.begin(), margin.end());
  for (const DocPlace& m : margin) marginIds_.push_back(m.id);
  std::sort(chosen_.begin(), chosen_.end());

  // The documents of other months registered in this one, by ID.
  static const std::string byId = LedgerRows("WHERE ID = ?");
  auto s = sales.cbegin();
  auto p = purchases.cbegin();
  const auto idAt = [](const Registrations& regs, std::int32_t place) {
    return regs[static_cast<std::size_t>(place)].id;
  };
  while (s != sales.cend() || p != purchases.cend()) {
    const std::int32_t id =
        p == purchases.cend() || (s != sales.cend() && idAt(salesRegs_, *s) < idAt(purchaseRegs_, *p))
            ? idAt(salesRegs_, *s)
            : idAt(purchaseRegs_, *p);
    const Range sr = rangeFrom(s, sales, salesRegs_, id);
    const Range pr = rangeFrom(p, purchases, purchaseRegs_, id);
    const auto metAt = [](const Registrations& regs, const Range& r) {
      return r.first != r.second && (regs[static_cast<std::size_t>(*r.first)].day & Registration::kMet);
    };
    const bool met = metAt(salesRegs_, sr) || metAt(purchaseRegs_, pr);
    s = sr.second != sr.first ? sr.second : s;
    p = pr.second != pr.first ? pr.second : p;
    if (met) continue;
    dao::CdbRecordset one = ref_.GetDatabase()->OpenRecordset(
        byId, dao::dbOpenForwardOnly, dao::dbReadOnly, {dao::Variant::Long(id)});
    // A line whose document is gone leaves the register short.
    if (one.GetEOF())
      ThrowMissingDocument(*ref_.GetDatabase(), sr.first != sr.second ? "SR" : "InputVAT", "DocID",
                           id);
    const LedgerRegisterColumns columns(one);
    const Next next = rowsOf(
        [&](DocRecord& target) { return target.ReadLedgerRegisterRow(one, columns, true); },
        [&] { ThrowDamagedDocument(*ref_.GetDatabase(), one); }, sr, pr);
    if (next != Next::kOn) return next == Next::kCancelled;
  }
  return true;
}

bool Builder::SalesRegister() {
  progress_->SetText("Przetwarzanie rejestru dostaw...");
  d_.rows().DropPlaced(V7RowStore::kBooksSales);
  d_.rows().DropPlaced(V7RowStore::kBooksPurchases);
  marginIds_.clear();
  salesLater_.clear();
  purchaseLater_.clear();
  purchaseUnread_.clear();
  chosen_.clear();
  ratioSums_ = RatioSums();
  corrected_.clear();
  correctionIds_.clear();
  if (correctionDocs_) {
    correctionIds_.insert(correctionDocs_->earlier.begin(), correctionDocs_->earlier.end());
    for (const auto& [month, id] : correctionDocs_->due) correctionIds_.insert(id);
  }
  if (rows_) {
    // The VAT-7's walk checked the dates (of the book rows too) and read
    // the registrations.
    salesRegs_ = rows_->sales;
    purchaseRegs_ = rows_->purchases;
  } else {
    // The month's documents and lines are chosen by their dates: none may
    // lie outside every month's range.
    CheckUndatedRows(*ref_.GetDatabase(),
                     {DatedRows::kDocuments, DatedRows::kSalesLines, DatedRows::kPurchaseLines});
    salesRegs_ = ReadRegistrations(
        "SELECT RegDate, DocOrd, DocID, RegAmt FROM SR WHERE RegDate BETWEEN ? AND ? ORDER BY "
        "RegDate, DocOrd, DocID",
        true);
    purchaseRegs_ = ReadRegistrations(
        "SELECT RegDate, DocID, PayAmt FROM InputVAT WHERE RegDate BETWEEN ? AND ? ORDER BY "
        "RegDate, DocID",
        false);
  }
  bool read = false;
  try {
    read = ReadMonth();
  } catch (const KeptRowsDiffer&) {
    // Nothing is written yet: the register made again from the file.
    rows_ = nullptr;
    return SalesRegister();
  }
  if (!read) return false;
  if (Cancelled()) return true;
  const Registrations& regs = salesRegs_;
  std::vector<std::int32_t>& later = salesLater_;
  SprzedazRow r;
  std::sort(later.begin(), later.end());
  DocRecord doc;
  for (const std::int32_t place : later) {
    const Registration& reg = regs[static_cast<std::size_t>(place)];
    if (!Step(DateOf(reg))) break;
    ReadById(reg.id, doc);
    const Made made = SalesRowOf(doc, DateOf(reg), regs.AmountAt(place), true, r);
    if (made == Made::kStop ||
        (made == Made::kRow && !d_.rows().Place(V7RowStore::kBooksSales, place, r)))
      return false;
  }
  if (Cancelled()) return true;
  return d_.rows().AppendPlaced(V7RowStore::kBooksSales);
}

bool Builder::OtherTransactions() {
  progress_->SetText(
      "Przetwarzanie pozostałych transakcji dla rozliczenia podatku należnego...");
  DocRecord doc;
  for (const DocPlace& p : chosen_) {
    if (!Step(p.date)) return true;
    ReadById(p.id, doc);
    if (!doc.IsVatInBook()) continue;
    doc.ConvertToPln();
    const std::string when = FormatPackedDate(doc.DocDate);
    if (doc.group == 1) {
      if ((doc.NetTotal() - doc.netTaxi).IsZero()) continue;
      if (!asking_) continue;
      MsgBox("Nie można utworzyć pliku JPK_V7, bo dokument o numerze " + doc.GetNumber() +
             " z dnia " + when +
             " jest związany z dostawą wg art. 17 ust. 1 pkt 7 lub 8, która nie jest "
             "uwzględniana w JPK_V7");
      return false;
    }
    const CAmount vat = doc.VatTotal() - doc.vatTaxi;
    CAmount net = doc.TaxedNetTotal() - doc.netTaxi;
    if (doc.vatDueKind == 2) net += doc.netExempt;
    if (vat.IsZero() && net.IsZero()) continue;
    if (doc.vatDueKind == 3 && (doc.docFlags & docflag::kArt17Point7or8)) {
      if (!asking_) continue;
      MsgBox("Nie można utworzyć pliku JPK_V7, bo dokument o numerze " + doc.GetNumber() +
             " z dnia " + when +
             " jest związany z nabyciem wg art. 17 ust. 1 pkt 7 lub 8, które nie jest "
             "uwzględniane w JPK_V7");
      return false;
    }
    if (CheckSalesDocForJpk(doc, asking_, last_, doNotAsk_)) return false;
    SprzedazRow r;
    r.number = numbers_.Of(doc, r.countryApart);
    r.name = doc.GetContractorName();
    r.document = doc.GetNumber();
    r.issueDate = doc.InvDate;
    // A tax due booked in a later month than its sale keeps its date of sale.
    r.saleDate = doc.sprz_kor ? doc.sprz_kor : doc.DocDate;
    if (r.saleDate == r.issueDate) r.saleDate = 0;
    r.docType = doc.jpkDocType == 2 ? 2 : 0;
    r.marks = static_cast<std::uint32_t>(doc.proc) & 0x90;
    // The tax due on an import of goods comes with its customs document.
    if (V7HasKsefReference(d_.PeriodVariant()))
      SetV7KsefReference(r, doc, r.docType == 2 || doc.vatDueKind == 4);
    switch (doc.vatDueKind) {
      case 1:
        r.K(23) = net;
        r.K(24) = vat;
        break;
      case 2:
        if (doc.vatFlags & vatflag::kArt28b) {
          r.K(29) = net;
          r.K(30) = vat;
        } else {
          r.K(27) = net;
          r.K(28) = vat;
        }
        break;
      case 3:
        r.K(31) = net;
        r.K(32) = vat;
        break;
      case 4:
        r.K(25) = net;
        r.K(26) = vat;
        break;
      default:
        break;
    }
    if (!d_.rows().Append(V7RowStore::kBooksSales, r)) return false;
  }
  return true;
}

void Builder::ExtraSalesRow() {
  d_.extraSalesRow = false;
  d_.UpdateExtraSalesRow();
}

ZakupRow Builder::PurchaseRowOf(const DocRecord& doc) const {
  ZakupRow r;
  r.number = numbers_.Of(doc, r.countryApart);
  r.name = doc.GetContractorName();
  r.document = doc.GetNumber();
  r.purchaseDate = doc.InvDate;
  r.receiptDate = doc.receiptDate ? doc.receiptDate : doc.DocDate;
  r.docType = doc.jpkDocType;
  r.marks = static_cast<std::uint32_t>(doc.proc) & (year_ <= 2021 ? 0x09u : 0x08u);
  // An import of goods (IMP) is booked from its customs document.
  if (V7HasKsefReference(d_.PeriodVariant()))
    SetV7KsefReference(r, doc, r.docType == 2 || (r.marks & v7mark::kIMP));
  return r;
}

Builder::Made Builder::PurchaseRowOf(DocRecord& doc, PackedDate date, CAmount payAmt, bool mayAsk,
                                     RatioSums& rs, ZakupRow& r) {
  if (doc.salesRelation == 2 || !doc.deductVat) return Made::kNone;
  if (asking_ && !mayAsk && !CompleteForJpk(doc)) return Made::kLater;
  if (CheckPurchaseDocForJpk(doc, asking_, last_)) return Made::kStop;
  const CAmount before = RegisteredBefore(*ref_.GetDatabase(), RegisterTable::kPurchases, doc.ID,
                                          date, doc.GrossTotal(), payAmt);
  auto [net, vat] = TaxOfRegistration(doc, before, payAmt, halfNet_);
  const int cat = doc.group == 5 ? 0 : 1;
  if (doc.salesRelation == 3) {
    rs.vatBefore[cat] += vat;
    vat = ProportionShare(vat, ratio_);
    rs.vatAfter[cat] += vat;
    if (ratioForNet_) {
      rs.netBefore[cat] += net;
      net = ProportionShare(net, ratio_);
      rs.netAfter[cat] += net;
    }
  }
  r = PurchaseRowOf(doc);
  r.K(cat == 0 ? 40 : 42) = net;
  r.K(cat == 0 ? 41 : 43) = vat;
  if (static_cast<std::uint32_t>(doc.proc) & kMargin) {
    r.margin = true;
    r.marginAmount = net;
  }
  return Made::kRow;
}

bool Builder::PurchaseRegister() {
  progress_->SetText("Przetwarzanie rejestru nabyć...");
  RatioSums& rs = ratioSums_;
  constexpr auto kList = V7RowStore::kBooksPurchases;
  const Registrations& regs = purchaseRegs_;
  std::vector<std::int32_t>& later = purchaseLater_;
  ZakupRow r;
  DocRecord doc;
  // The register's rows were made with the sales register's; what could not
  // be read then ends the build now, as one gone since does (in file order,
  // as the walk met it).
  for (const std::int32_t place : purchaseUnread_) {
    ReadById(regs[static_cast<std::size_t>(place)].id, doc);
    later.push_back(place);
  }
  std::sort(later.begin(), later.end());
  for (const std::int32_t place : later) {
    const Registration& reg = regs[static_cast<std::size_t>(place)];
    if (!Step(DateOf(reg))) break;
    ReadById(reg.id, doc);
    const Made made = PurchaseRowOf(doc, DateOf(reg), regs.AmountAt(place), true, rs, r);
    if (made == Made::kStop || (made == Made::kRow && !d_.rows().Place(kList, place, r)))
      return false;
  }
  if (Cancelled()) {
    d_.rows().DropPlaced(kList);
    return true;
  }
  if (!d_.rows().AppendPlaced(kList)) return false;
  CAmount diffVat[2], diffNet[2];
  bool any = false;
  for (int c = 0; c < 2; ++c) {
    diffVat[c] = ProportionShare(rs.vatBefore[c], ratio_) - rs.vatAfter[c];
    if (ratioForNet_) diffNet[c] = ProportionShare(rs.netBefore[c], ratio_) - rs.netAfter[c];
    any = any || !diffVat[c].IsZero() || !diffNet[c].IsZero();
  }
  if (any) {
    ZakupRow r;
    r.name = "korekta wynikająca z zaokrągleń";
    r.purchaseDate = last_;
    if (V7HasKsefReference(d_.PeriodVariant())) r.ksefMark = v7ksef::kDI;
    if (!diffNet[0].IsZero() || !diffVat[0].IsZero()) {
      r.K(40) = diffNet[0];
      r.K(41) = diffVat[0];
    }
    if (!diffNet[1].IsZero() || !diffVat[1].IsZero()) {
      r.K(42) = diffNet[1];
      r.K(43) = diffVat[1];
    }
    if (!d_.rows().Append(V7RowStore::kBooksPurchases, r)) return false;
  }
  return true;
}

// The rows of the art. 89b corrections take each document's tax as the
// declaration's P_46 and P_47 take it (Art89bCorrection): the rows and the
// rounding row after them add up to the declaration's figure.
bool Builder::Corrections89b1() {
  progress_->SetText("Przetwarzanie korekt wg art.89b ust.1...");
  const std::uint16_t mi = MonthNumber(year_, month_);
  Art89bCorrection due(ratio_);
  bool ok = true;
  int n = 0;
  const auto visit = [&](DocRecord& doc, const std::vector<DocPayment>& payments) {
    if (++n % 12 == 0 && progress_->Pump()) {
      cancelled_ = true;
      return false;
    }
    if (!Art89bCorrection::Counts(doc)) return true;
    CAmount unpaid;
    const CAmount tax = Art89bUnpaidTax(doc, payments, declLast_, unpaid);
    if (!(unpaid > CAmount())) return true;
    if (CheckPurchaseDocForJpk(doc, asking_, last_)) return ok = false;
    ZakupRow r = PurchaseRowOf(doc);
    r.docType = 0;
    r.K(46) = -due.Add(doc, tax);
    return ok = d_.rows().Append(V7RowStore::kBooksPurchases, r);
  };
  if (correctionDocs_) {
    std::vector<std::int32_t> ids;
    for (const auto& [month, id] : correctionDocs_->due)
      if (month == mi) ids.push_back(id);
    VisitListed(ids, visit);
  } else {
    WalkCorrections("IVA = ?", {dao::Variant::Long(mi)}, visit);
  }
  if (!ok || Cancelled()) return ok;
  const CAmount diff = due.Rounding();
  if (!diff.IsZero()) {
    ZakupRow r;
    r.name = "korekta wynikająca z zaokrągleń";
    r.purchaseDate = last_;
    if (V7HasKsefReference(d_.PeriodVariant())) r.ksefMark = v7ksef::kDI;
    r.K(46) = -diff;
    if (!d_.rows().Append(V7RowStore::kBooksPurchases, r)) return false;
  }
  progress_->SetPos(static_cast<int>(PackedDay(last_)));
  return true;
}

bool Builder::Corrections89b4() {
  progress_->SetText("Przetwarzanie korekt wg art.89b ust.4...");
  const int from = (year_ - 5) * 12;
  const int to = MonthNumber(year_, d_.FirstMonthOfPeriod());
  progress_->SetRange(std::max(1, to - from));
  Art89bCorrection paid(ratio_);
  bool ok = true;
  const auto visit = [&](DocRecord& doc, const std::vector<DocPayment>& payments) {
    progress_->SetPos(doc.IVA - from);
    if (progress_->Pump()) {
      cancelled_ = true;
      return false;
    }
    if (!Art89bCorrection::Counts(doc)) return true;
    CAmount part;
    const CAmount tax = Art89bPaidTax(doc, payments, first_, last_, part);
    if (part.IsZero()) return true;
    if (CheckPurchaseDocForJpk(doc, asking_, last_)) return ok = false;
    ZakupRow r = PurchaseRowOf(doc);
    r.docType = 0;
    r.K(47) = paid.Add(doc, tax);
    return ok = d_.rows().Append(V7RowStore::kBooksPurchases, r);
  };
  if (correctionDocs_)
    VisitListed(correctionDocs_->earlier, visit);
  else
    WalkCorrections("IVA >= ? AND IVA < ?", {dao::Variant::Long(from), dao::Variant::Long(to)},
                    visit);
  if (!ok || Cancelled()) return ok;
  const CAmount diff = paid.Rounding();
  if (!diff.IsZero()) {
    ZakupRow r;
    r.name = "korekta wynikająca z zaokrągleń";
    r.purchaseDate = last_;
    if (V7HasKsefReference(d_.PeriodVariant())) r.ksefMark = v7ksef::kDI;
    r.K(47) = diff;
    if (!d_.rows().Append(V7RowStore::kBooksPurchases, r)) return false;
  }
  return true;
}

bool Builder::MarginPurchases() {
  progress_->SetText("Przetwarzanie nabyć związanych ze sprzedażą VAT marża...");
  progress_->SetRange(static_cast<int>(PackedDay(last_)));
  DocRecord doc;
  for (const std::int32_t id : marginIds_) {
    ReadById(id, doc);
    if (!Step(doc.DocDate)) return true;
    if (!doc.inVat || doc.group <= 1 || doc.deductVat ||
        !(static_cast<std::uint32_t>(doc.proc) & kMargin))
      continue;
    if (CheckPurchaseDocForJpk(doc, asking_, last_)) return false;
    doc.ConvertToPln();
    ZakupRow r = PurchaseRowOf(doc);
    r.margin = true;
    // What the taxpayer paid, VAT included: the margin's costs (art. 119
    // ust. 3, art. 120 ust. 1 pkt 5 of the VAT act).
    r.marginAmount = doc.GrossTotal();
    if (!d_.rows().Append(V7RowStore::kBooksPurchases, r)) return false;
  }
  return true;
}

void Builder::ExtraPurchaseRow() {
  d_.extraPurchaseRow = false;
  d_.UpdateExtraPurchaseRow();
}

}  // namespace

bool V7Document::ReadFirmTaxpayer() {
  FirmRecord firm;
  if (!firm.Load(firmId())) return false;
  V7Taxpayer t;
  OwnerRecord owner;
  t.natural = !firm.HasFlag(firmflag::kLegalPerson) && GetOwnerShareInFirm(firmId(), &owner);
  if (t.natural) {
    t.nip = DigitsOnly(owner.Nip());
    t.firstName = owner.FirstName();
    t.surname = owner.Surname();
    t.birthDate = owner.BirthDate();
  } else {
    t.nip = DigitsOnly(firm.Nip());
    t.fullName = firm.fullName;
  }
  bookWithoutOwner = false;
  if (!t.natural && !firm.HasFlag(firmflag::kLegalPerson)) {
    PitPeriods pit;
    std::int32_t ownerId = 0;
    bookWithoutOwner = pit.Load(firmId()) && (pit.FormForYear(year()) & 1) != 0 &&
                       LoadFirmOwnerShares(firmId(), year(), LastMonthOfPeriod(), 1, &ownerId) == 0;
  }
  t.email = firm.Email();
  t.phone = PhoneForJpk(firm.Phone());
  booksTaxpayer = t;
  taxOfficeName = firm.TaxOffice();
  TaxOfficeRecord office;
  if (FindTaxOfficeByName(office, taxOfficeName)) taxOfficeCode = office.Code();
  return true;
}

bool V7Document::BuildFromBooks(bool asking) { return BuildFromBooks(asking, nullptr); }

bool V7Document::BuildFromBooks(bool asking, const Vat7Reading* vat7) {
  // The build reads the firm's file statement after statement: each under
  // one lock of the file (CdbReadHold; a question lets go of it, and so
  // does the long read of a large file).
  DbRef firm;
  std::optional<dao::CdbReadHold> firmHold;
  try {
    OpenFirmDatabase(firm, firmId_);
    firmHold.emplace(*firm.GetDatabase());
  } catch (const dao::CdbException&) {
    // Without a hold: the build meets the same failure and tells it.
  }
  Builder builder(*this, asking, vat7);
  return builder.Run();
}
