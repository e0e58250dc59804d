// The month sums keep these rules:
//  1. A month's stored row (sums2, dated the month's first day) holds while
//     its version is kSumsVersion. A write that changes what the month
//     counts (saving, deleting or paying a document, the ledger's
//     reprocessing) sets its version to 0 in the same transaction; a row
//     that is stale or missing is computed anew at the next reading and
//     stored. Renumbering changes no sum and marks none.
//  2. The months computed in one reading are stored together in one
//     transaction after all are computed; a failure stores none of them.
//     They are stored as current only if nothing was committed to the file
//     since the reading began (the file's change count, taken again under
//     the write lock): a save between the two would have marked a month
//     stale that the older figures then overwrote. Otherwise the reading is
//     done again, the last time under the write lock from its start.
//  3. A total past the amount's range (null) stops the reading with its
//     month and column named; it is never stored, and a stored null is no
//     figure: such a row is computed anew.
//  4. The book columns (pz2-pz11, R&D costs, the lump-sum incomes by rate,
//     the health income and costs, pv1) follow the book rows dated in the
//     month, by their document's group and kind.
//  5. The VAT due on acquisitions and imports and the art. 17 supplies follow
//     the documents by their event date in the month.
//  6. The sales boxes, the split mark and the art. 89a corrections follow
//     the month's sales lines, each document's figures scaled to its lines'
//     part; a document of type FP counts in none of them.
//  7. The input VAT and the purchases' structure follow the month's purchase
//     lines from 2013, before 2013 the documents whose VAT date lies in it.
//  8. Figures are taken in złoty at each document's own rate; the sums are
//     exact additions, so the order of the walks changes none. Years before
//     2003 have no sums.
//  9. A month's sums are whole or not computed: a document whose packed
//     columns do not read stops them with its ID and number (told here); a
//     null or repeated key, a book row or register line whose document is
//     gone or whose amount is null, and a row whose date no month's range
//     holds stop them as damaged values (3049, shown by the caller's
//     ShowDaoError). Nothing is stored then.
#include "documents/sums/monthsums.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bank/currency/conversions.h"
#include "base/dates/date.h"
#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "documents/record/damageddoc.h"
#include "documents/record/doccodes.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "documents/record/fieldread.h"
#include "documents/sums/monthrows.h"
#include "documents/sums/ratefigures.h"
#include "documents/sums/registrationpart.h"
#include "platform/dao/damagedvalues.h"
#include "platform/dao/exception.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

// A sums2 row is valid while its version is this. The 2 % revenue came
// into spare6 without a new version: no writer ever stored anything there
// (its default is 0, and a null is computed anew), and no document could be
// booked at 2 % before.
constexpr std::uint8_t kSumsVersion = 21;

struct Column {
  const char* name;
  CAmount MonthSums::*member;
};

constexpr Column kColumns[] = {
    {"income200", &MonthSums::income200},
    {"income170", &MonthSums::income170},
    {"income085", &MonthSums::income085},
    {"income055", &MonthSums::income055},
    {"income030", &MonthSums::income030},
    {"income100", &MonthSums::income100},
    {"spare3", &MonthSums::spare3},
    {"spare4", &MonthSums::spare4},
    {"spare5", &MonthSums::spare5},
    {"spare6", &MonthSums::spare6},
    {"pz2", &MonthSums::pz2},
    {"pz6", &MonthSums::pz6},
    {"pz7", &MonthSums::pz7},
    {"pz8", &MonthSums::pz8},
    {"pz10", &MonthSums::pz10},
    {"pz11", &MonthSums::pz11},
    {"pv1", &MonthSums::pv1},
    {"pv3", &MonthSums::pv3},
    {"pv4", &MonthSums::pv4},
    {"pv10_1", &MonthSums::pv10_1},
    {"pv10_2", &MonthSums::pv10_2},
    {"pv11_1", &MonthSums::pv11_1},
    {"pv11_2", &MonthSums::pv11_2},
    {"pv12_1", &MonthSums::pv12_1},
    {"pv12_2", &MonthSums::pv12_2},
    {"pv13_1", &MonthSums::pv13_1},
    {"pv13_2", &MonthSums::pv13_2},
    {"vat_uregul_1", &MonthSums::vat_uregul_1},
    {"vat_uregul_2", &MonthSums::vat_uregul_2},
    {"net_zw", &MonthSums::net_zw},
    {"net0k", &MonthSums::net0k},
    {"art129", &MonthSums::art129},
    {"net0e", &MonthSums::net0e},
    {"wdt", &MonthSums::wdt},
    {"net_taxi", &MonthSums::net_taxi},
    {"vat_taxi", &MonthSums::vat_taxi},
    {"net_super", &MonthSums::net_super},
    {"vat_super", &MonthSums::vat_super},
    {"net_obniz", &MonthSums::net_obniz},
    {"vat_obniz", &MonthSums::vat_obniz},
    {"net_podst", &MonthSums::net_podst},
    {"vat_podst", &MonthSums::vat_podst},
    {"np_odl", &MonthSums::np_odl},
    {"art100", &MonthSums::art100},
    {"np_nodl", &MonthSums::np_nodl},
    {"dostawy_art17ust1pkt7lub8", &MonthSums::dostawy_art17ust1pkt7lub8},
    {"brut_zw", &MonthSums::brut_zw},
    {"brut_0k", &MonthSums::brut_0k},
    {"brut_super", &MonthSums::brut_super},
    {"brut_rr", &MonthSums::brut_rr},
    {"brut_obniz", &MonthSums::brut_obniz},
    {"brut_podst", &MonthSums::brut_podst},
    {"brut_np", &MonthSums::brut_np},
    {"due_net_1", &MonthSums::due_net_1},
    {"due_vat_1", &MonthSums::due_vat_1},
    {"due_net_2", &MonthSums::due_net_2},
    {"due_vat_2", &MonthSums::due_vat_2},
    {"due_net_3", &MonthSums::due_net_3},
    {"due_vat_3", &MonthSums::due_vat_3},
    {"due_net_4", &MonthSums::due_net_4},
    {"due_vat_4", &MonthSums::due_vat_4},
    {"art28b_net", &MonthSums::art28b_net},
    {"art28b_vat", &MonthSums::art28b_vat},
    {"paliwa", &MonthSums::paliwa},
    {"pojazdy", &MonthSums::pojazdy},
    {"pv10alt_1", &MonthSums::pv10alt_1},
    {"pv10alt_2", &MonthSums::pv10alt_2},
    {"pv12alt_1", &MonthSums::pv12alt_1},
    {"pv12alt_2", &MonthSums::pv12alt_2},
    {"nabycia_art17ust1pkt7lub8_net", &MonthSums::nabycia_art17ust1pkt7lub8_net},
    {"nabycia_art17ust1pkt7lub8_vat", &MonthSums::nabycia_art17ust1pkt7lub8_vat},
    {"koszty_br", &MonthSums::koszty_br},
    {"spare1", &MonthSums::spare1},
    {"spare2", &MonthSums::spare2},
    {"przych_z", &MonthSums::przych_z},
    {"koszty_z", &MonthSums::koszty_z},
};

CAmount MonthSums::*const kIncome[kLumpSumPositions] = {
    &MonthSums::income200, &MonthSums::income170, &MonthSums::income085,
    &MonthSums::income055, &MonthSums::income030, &MonthSums::income100,
    &MonthSums::spare3,    &MonthSums::spare4,    &MonthSums::spare5,
    &MonthSums::spare6};

// An amount of a document in PLN at the document's own rate.
CAmount InPln(CAmount amount, const std::string& code, std::int32_t rate) {
  if (code == "PLN" || code.empty() || (rate > -10 && rate < 10)) return amount;
  return AmountToPlnAtRate(amount, rate, true);
}

CAmount Positive(CAmount a) { return a.IsNegative() ? CAmount() : a; }

// What the book rows and register lines of a document take of it: its
// per-rate figures in its currency and the few marks they test, about a
// fifth of the whole record.
struct MonthDoc {
  explicit MonthDoc(const DocRecord& d)
      : figures(d),
        currency(d.cy_code),
        id(d.ID),
        xrate(d.xrate),
        proc(d.proc),
        docDate(d.DocDate),
        sprzKor(d.sprz_kor),
        group(d.group),
        subKind(d.subKind),
        lumpSumRate(d.lumpSumRate),
        specialForm(d.specialForm),
        salesRelation(d.salesRelation),
        vehicleMode(static_cast<std::uint8_t>(d.GetVehicleMode())),
        jpkDocType(d.jpkDocType),
        zeroRateKind(d.zeroRateKind),
        vatFlags(d.vatFlags),
        inVat(d.inVat != 0),
        deductVat(d.deductVat != 0),
        npZdrow(d.np_zdrow),
        hasPayments(d.hasPayments != 0),
        zeroRateArt129(d.zeroRateArt129 != 0),
        toPln(d.NeedsConversionToPln()) {}

  CAmount GrossTotal() const { return figures.GrossTotal(); }
  // Figures of this document (or a part of them) into złoty.
  void ToPln(RateFigures& f) const {
    if (toPln) f.ToPlnAtRate(xrate);
  }

  RateFigures figures;
  std::string currency;
  std::int32_t id, xrate, proc;
  PackedDate docDate, sprzKor;
  std::uint8_t group, subKind, lumpSumRate, specialForm, salesRelation, vehicleMode, jpkDocType,
      zeroRateKind, vatFlags;
  bool inVat, deductVat, npZdrow, hasPayments, zeroRateArt129, toPln;
};

// The tables of one firm database the computation walks. The table-type
// recordsets a month may not need (documents of other days, payments) are
// opened at their first use.
struct SumTables {
  dao::CdbRecordset ledgerWalk;  // by PR: the purchases before 2013
  dao::CdbDatabase* database = nullptr;

  // The rows of a walk from a date on, read one by one by one statement in
  // the order of an index (equal keys by row id, as the table's own walk
  // goes), with no batches of whole rows to build.
  dao::CdbRecordset Walk(const char* sql, PackedDate from) {
    return database->OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbReadOnly,
                                   {dao::Variant::Long(static_cast<std::int32_t>(from))});
  }

  void Open(dao::CdbDatabase& db, int year) {
    database = &db;
    if (year < 2013) ledgerWalk = OpenTable("Ledger", "PR");
  }

  // Before the first month computed: no row the walks choose by date lies
  // outside every month's range (CheckUndatedRows).
  void CheckDates(int year) {
    if (datesChecked_) return;
    CheckUndatedRows(*database,
                     {DatedRows::kDocuments, DatedRows::kBookRows, DatedRows::kSalesLines,
                      year >= 2013 ? DatedRows::kPurchaseLines : DatedRows::kOlderVatDates});
    datesChecked_ = true;
  }

  // doc_pay by its primary key.
  dao::CdbRecordset& DocPay() {
    if (!docPay_.IsOpen()) docPay_ = OpenTable("doc_pay", "PrimaryKey");
    return docPay_;
  }

  // The payments of a document of the month's purchase lines (from 2013):
  // those of every such document read at the first ask, in one pass.
  const std::vector<DocPayment>& LinePayments(std::int32_t id, PackedDate first, PackedDate last) {
    if (paymentsMonth_ != first) {
      payments_.clear();
      ReadPaymentsOfDocuments(*database, "SELECT DocID FROM InputVAT WHERE RegDate BETWEEN ? AND ?",
                              {dao::Variant::Long(static_cast<std::int32_t>(first)),
                               dao::Variant::Long(static_cast<std::int32_t>(last))},
                              payments_);
      paymentsMonth_ = first;
    }
    static const std::vector<DocPayment> kNone;
    const auto it = payments_.find(id);
    return it == payments_.end() ? kNone : it->second;
  }

  // The documents of the day being summed, as the walk by event date read
  // them: the day's book rows and register lines mostly belong to them, so
  // they are not sought and read again. Only a day's are kept, so that a
  // month of any size takes the room of its busiest day.
  std::pmr::unordered_map<std::int32_t, MonthDoc>& Day() { return *day_; }

  // The month's documents all held (a walk in file order), found by ID in
  // a table of their IDs' span where it is dense, else by a hash. False for
  // an ID held twice.
  bool HoldMonth(std::vector<MonthDoc> docs) {
    month_ = std::move(docs);
    monthAt_.clear();
    monthIds_.clear();
    lowId_ = INT32_MAX;
    std::int32_t high = INT32_MIN;
    for (const MonthDoc& d : month_) lowId_ = std::min(lowId_, d.id), high = std::max(high, d.id);
    const std::int64_t span = month_.empty() ? 0 : std::int64_t{high} - lowId_ + 1;
    if (span <= 4 * static_cast<std::int64_t>(month_.size()) + 64) {
      monthAt_.assign(static_cast<std::size_t>(span), -1);
      for (std::size_t i = 0; i < month_.size(); ++i) {
        std::int32_t& at = monthAt_[static_cast<std::size_t>(month_[i].id - lowId_)];
        if (at >= 0) return false;
        at = static_cast<std::int32_t>(i);
      }
      return true;
    }
    for (std::size_t i = 0; i < month_.size(); ++i)
      if (!monthIds_.emplace(month_[i].id, static_cast<std::int32_t>(i)).second) return false;
    return true;
  }
  // The documents of the month no longer held.
  void DropMonth() {
    month_.clear();
    month_.shrink_to_fit();
    monthAt_.clear();
    monthIds_.clear();
  }

  // A new day: the documents of the last one are dropped, their room given
  // back at once.
  void BeginDay() {
    day_.reset();
    arena_.release();
    day_.emplace(64, &arena_);
  }

  // The figures of the document of an ID (valid until the next call); null
  // when it is gone. One that cannot be read stops the sums.
  const MonthDoc* Find(std::int32_t id) {
    if (!month_.empty()) {
      if (const MonthDoc* held = Held(id)) return held;
    } else if (auto it = day_->find(id); it != day_->end()) {
      return &it->second;
    }
    if (!ledgerById_.IsOpen()) {
      ledgerById_ = OpenTable("Ledger", "ID");
      byIdColumns_.emplace(ledgerById_);
    }
    ledgerById_.Seek("=", {dao::Variant::Long(id)});
    if (ledgerById_.GetNoMatch()) return nullptr;
    DocRecord doc;
    if (!doc.ReadLedgerFigures(ledgerById_, *byIdColumns_))
      ThrowDamagedDocument(*database, ledgerById_);
    other_.emplace(doc);
    return &*other_;
  }

 private:
  const MonthDoc* Held(std::int32_t id) const {
    std::int32_t at = -1;
    if (!monthAt_.empty()) {
      const std::int64_t place = std::int64_t{id} - lowId_;
      if (place >= 0 && place < static_cast<std::int64_t>(monthAt_.size()))
        at = monthAt_[static_cast<std::size_t>(place)];
    } else if (const auto it = monthIds_.find(id); it != monthIds_.end()) {
      at = it->second;
    }
    return at < 0 ? nullptr : &month_[static_cast<std::size_t>(at)];
  }

  dao::CdbRecordset OpenTable(const char* table, const char* index) {
    dao::CdbRecordset rs = database->OpenRecordset(table, dao::dbOpenTable);
    rs.SetIndex(index);
    return rs;
  }

  // A day's documents are made and dropped together: their nodes come from
  // one arena instead of a malloc and a free each.
  std::pmr::monotonic_buffer_resource arena_;
  std::optional<std::pmr::unordered_map<std::int32_t, MonthDoc>> day_;
  dao::CdbRecordset ledgerById_;
  std::optional<LedgerFigureColumns> byIdColumns_;
  std::optional<MonthDoc> other_;  // a document of another day, as Find read it last
  std::vector<MonthDoc> month_;    // the month's, when all are held
  std::vector<std::int32_t> monthAt_;
  std::unordered_map<std::int32_t, std::int32_t> monthIds_;
  std::int32_t lowId_ = 0;
  dao::CdbRecordset docPay_;
  DocPaymentsById payments_;
  PackedDate paymentsMonth_ = 0;  // the month payments_ holds (its first day)
  bool datesChecked_ = false;
};

// One month computed. Its four walks (documents by event date, book rows,
// purchase and sales lines) go on together day by day, so that a day's
// documents are read once for the day's rows and dropped after it; the sums
// are exact additions, which no order changes.
class MonthComputation {
 public:
  // lastDay below 31: the month's days up to it only (a part of the month,
  // never stored, nothing kept). Given keep, what the walk reads goes there
  // too (MonthRows), while the month's rows are all of a form its later use
  // reads as the file gives them; else keeping stops and keep stays
  // incomplete.
  MonthComputation(SumTables& t, int year, int month, MonthSums& s, int lastDay = 31,
                   MonthRows* keep = nullptr)
      : t_(t), s_(s), keep_(keep), year_(year), month_(month), lastDay_(lastDay) {
    first_ = MakePackedDate(year, month, 1);
    last_ = MakePackedDate(year, month, 31);
    monthEnd_ = PackedLastDayOfMonth(year, month);
    if (keep_) {
      keep_->Clear();
      keep_->year = year;
      keep_->month = month;
      // Before 2013 the purchases are counted by their documents, not their lines.
      if (year < 2013 || lastDay < 31) keep_ = nullptr;
    }
  }

  // A document that cannot be read is told here, with the month.
  void Run() {
    try {
      t_.CheckDates(year_);
      if (!keep_ || !WalkInFileOrder()) Walk();
    } catch (const DamagedDocument& d) {
      TellDamagedDocument(d, "sumach za " + FormatMonthYear(year_, month_));
      throw Failed();
    }
    if (keep_) {
      keep_->sales.Close();
      keep_->purchases.Close();
      keep_->complete = true;
    }
  }

 private:
  // The month's documents by their event dates, day by day with the book
  // rows and register lines of the day.
  void Walk() {
    // In the order of the index Master, only the columns of the figures.
    static const std::string ledgerSql = std::string("SELECT ") + LedgerFigureColumns::kSelectList +
                                         " FROM Ledger WHERE DocDate BETWEEN ? AND ? ORDER BY "
                                         "DocDate, ord, ID, rowid";
    dao::CdbRecordset ledger = t_.database->OpenRecordset(
        ledgerSql, dao::dbOpenForwardOnly, dao::dbReadOnly,
        {dao::Variant::Long(static_cast<std::int32_t>(first_)),
         dao::Variant::Long(static_cast<std::int32_t>(last_))});
    const LedgerFigureColumns columns(ledger);
    WalkDays(&ledger, &columns);
  }

  // The month's documents in file order, all of them held while the book
  // rows and register lines are summed (a reading kept: no seek of each
  // document's row, its documents kept in the order the same walk gives
  // them again). Anything that is not as the figures take it, a row that
  // cannot be read above all, and the figures are dropped (false), for
  // Walk to meet it in its own order and tell it.
  bool WalkInFileOrder() {
    struct GiveUp {};
    try {
      const LedgerStretch stretch = FindLedgerStretch(*t_.database, first_, last_);
      if (stretch.count > static_cast<std::int64_t>(MonthRows::kMaxDocuments)) throw GiveUp{};
      keep_->stretch = stretch;
      keep_->documents.reserve(static_cast<std::size_t>(stretch.count));
      dao::CdbRecordset ledger =
          OpenLedgerStretch(*t_.database, stretch, LedgerFigureColumns::kSelectList);
      const LedgerFigureColumns columns(ledger);
      std::vector<MonthDoc> month;
      month.reserve(static_cast<std::size_t>(stretch.count));
      DocRecord doc;
      for (; !ledger.GetEOF(); ledger.MoveNext()) {
        if (!(keep_ ? Keep(ledger, columns, doc) : doc.ReadLedgerFigures(ledger, columns)))
          throw GiveUp{};
        month.emplace_back(doc);
        CountDocument(doc);
      }
      // An ID met twice gives up too: only those of one day are a damaged
      // value.
      t_.BeginDay();
      if (!t_.HoldMonth(std::move(month))) throw GiveUp{};
      WalkDays(nullptr, nullptr);
      t_.DropMonth();
      return true;
    } catch (const GiveUp&) {
    } catch (const DamagedDocument&) {
    } catch (const dao::CdbException&) {
    } catch (const Failed&) {
    }
    t_.DropMonth();
    s_.Clear();
    StopKeeping();
    return false;
  }

  // The book rows and register lines day by day, with the documents of the
  // day from ledger when given (else all held already).
  void WalkDays(dao::CdbRecordset* ledger, const LedgerFigureColumns* columns) {
    // In the order of the index reg, with only the columns the sums take.
    const PackedDate next =
        month_ == 12 ? MakePackedDate(year_ + 1, 1, 1) : MakePackedDate(year_, month_ + 1, 1);
    dao::CdbRecordset book = t_.database->OpenRecordset(
        "SELECT reg_date, doc_id, reg_amt FROM pkpir WHERE reg_date >= ? AND reg_date < ? ORDER BY "
        "reg_date, doc_ord, doc_id, rowid",
        dao::dbOpenForwardOnly, dao::dbReadOnly,
        {docfield::DateValue(first_), docfield::DateValue(next)});
    dao::CdbRecordset input;
    if (year_ >= 2013)
      input = t_.Walk(
          "SELECT RegDate, DocID, PayAmt FROM InputVAT WHERE RegDate >= ? ORDER BY RegDate, DocID, "
          "rowid",
          first_);
    SalesLines sales(
        t_.Walk(
            "SELECT RegDate, DocOrd, DocID, RegAmt FROM SR WHERE RegDate >= ? ORDER BY RegDate, "
            "DocOrd, DocID, rowid",
            first_),
        last_, *t_.database, keep_ != nullptr);
    // A book row's date is compared as it is read, a day as a number.
    const double firstDay = docfield::DateValue(first_).date();
    for (int day = 1; day <= lastDay_; ++day) {
      const PackedDate through = MakePackedDate(year_, month_, day);
      if (ledger) {
        t_.BeginDay();
        OutputVat(*ledger, *columns, through);
      }
      BookRows(book, firstDay + day);
      if (input.IsOpen()) InputVat(input, through);
      SalesRegister(sales, through);
    }
    if (year_ < 2013) OlderInputVat();
  }

  // Output VAT of the documents of the day by their event date.
  void OutputVat(dao::CdbRecordset& rs, const LedgerFigureColumns& columns, PackedDate through) {
    for (; !rs.GetEOF() && docfield::PackedLong(rs, columns.docDate) <= through; rs.MoveNext()) {
      DocRecord doc;
      if (!doc.ReadLedgerFigures(rs, columns)) ThrowDamagedDocument(*t_.database, rs);
      // The ID is the key of Ledger: a second row of one (its unique index
      // dropped by another program) is a damaged value, not one to drop.
      if (!t_.Day().try_emplace(doc.ID, doc).second) [[unlikely]]
        dao::ThrowDamagedValue(*t_.database, "Ledger", "ID", dao::Variant::Long(doc.ID));
      CountDocument(doc);
    }
  }

  // The output VAT of a document by its event date.
  void CountDocument(const DocRecord& doc) {
    const bool early = year_ < 2014 || (year_ == 2014 && month_ <= 3);
    // The stored document stays in its currency; the sums take its
    // figures in złoty.
    RateFigures f(doc);
    f.ConvertToPln(doc);
    if (doc.IsVatInBook()) {
      if (doc.group == 1) {
        if (doc.jpkDocType != kJpkFP) s_.dostawy_art17ust1pkt7lub8 += f.NetTotal();
      } else {
        CAmount net = f.TaxedNetTotal();
        const CAmount vat = f.VatTotal();
        switch (doc.vatDueKind) {
          case 1:
            s_.due_net_1 += net, s_.due_vat_1 += vat;
            break;
          case 2:
            net += f.netExempt;
            if (doc.vatFlags & vatflag::kArt28b) s_.art28b_net += net, s_.art28b_vat += vat;
            s_.due_net_2 += net, s_.due_vat_2 += vat;
            break;
          case 3:
            if (doc.docFlags & docflag::kArt17Point7or8)
              s_.nabycia_art17ust1pkt7lub8_net += net, s_.nabycia_art17ust1pkt7lub8_vat += vat;
            else
              s_.due_net_3 += net, s_.due_vat_3 += vat;
            break;
          case 4:
            s_.due_net_4 += net, s_.due_vat_4 += vat;
            break;
          default:
            break;
        }
      }
    }
    if (early && doc.IsFuelOrCarVat())
      ((doc.vatFlags & vatflag::kFuel) ? s_.paliwa : s_.pojazdy) += f.VatTotal();
  }

  // The book and record rows of the day, those dated before the next one.
  void BookRows(dao::CdbRecordset& rs, double nextDay) {
    const int fDate = 0, fId = 1, fAmount = 2;
    for (; !rs.GetEOF(); rs.MoveNext()) {
      const dao::Variant& date = rs.FieldValue(fDate);
      if (date.vt() == dao::VT_DATE && !(date.date() < nextDay)) break;
      const std::int32_t id = DocumentKey(*t_.database, rs, fId, "pkpir", "doc_id");
      const MonthDoc* found = t_.Find(id);
      if (!found) ThrowMissingDocument(*t_.database, "pkpir", "doc_id", id);
      const MonthDoc& doc = *found;
      const CAmount amount =
          InPln(RowAmount(*t_.database, rs, fAmount, "pkpir", "reg_amt"), doc.currency, doc.xrate);
      // A book row of a posting the book has no column for (no save writes
      // one) stops the sums rather than leave its amount out.
      switch (doc.group) {
        case 1:
          if (doc.subKind == 1) {
            s_.pz2 += amount;
            const int position = RatePositionOfCode(doc.lumpSumRate);
            if (position >= 0) s_.IncomeAt(position) += amount;
            if (!doc.inVat && doc.specialForm == 1) s_.pv1 += amount;
          } else if (doc.subKind == 2) {
            s_.pz6 += amount;
          } else {
            throw DamagedDocument{doc.id, {}};
          }
          break;
        case 2:
          s_.pz7 += amount;
          break;
        case 3:
          s_.pz8 += amount;
          break;
        case 4:
          if (doc.subKind == 2)
            s_.pz10 += amount;
          else if (doc.subKind == 1 || doc.subKind == 3)
            s_.pz11 += amount;
          else
            throw DamagedDocument{doc.id, {}};
          break;
        case 5:
          // A fixed asset's book row, as older saves wrote it in a book with
          // VAT registers, counts in no column: its costs are its write-offs.
          break;
        case 6:
          s_.koszty_br += amount;
          s_.br = true;
          break;
        default:
          throw DamagedDocument{doc.id, {}};
      }
      if (!doc.npZdrow) {
        if (doc.group == 1)
          s_.przych_z += amount;
        else if (doc.group >= 2 && doc.group <= 4)
          s_.koszty_z += amount;
      }
    }
  }

  // Input VAT before 2013: the documents whose VAT date lies in the month.
  void OlderInputVat() {
    dao::CdbRecordset& rs = t_.ledgerWalk;
    const LedgerFigureColumns columns(rs);
    const int fNpr = rs.FieldIndex("NPR");
    rs.Seek(">=",
            {dao::Variant::Bool(false), dao::Variant::Long(static_cast<std::int32_t>(first_))});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      if (docfield::Bool(rs, fNpr) || docfield::PackedLong(rs, columns.dataVat) > last_) break;
      DocRecord doc;
      if (!doc.ReadLedgerFigures(rs, columns)) ThrowDamagedDocument(*t_.database, rs);
      const MonthDoc whole(doc);
      Purchase(whole, whole.figures, whole.GrossTotal());
    }
  }

  // Input VAT from 2013: the purchase lines of the day.
  void InputVat(dao::CdbRecordset& rs, PackedDate through) {
    const int fDate = 0, fId = 1, fAmount = 2;
    for (; !rs.GetEOF() && docfield::PackedLong(rs, fDate) <= through; rs.MoveNext()) {
      const std::int32_t id = DocumentKey(*t_.database, rs, fId, "InputVAT", "DocID");
      const MonthDoc* found = t_.Find(id);
      if (!found) ThrowMissingDocument(*t_.database, "InputVAT", "DocID", id);
      // Only the figures are scaled to the line's part; the record stays.
      RateFigures f = found->figures;
      const PackedDate date = docfield::PackedLong(rs, fDate);
      const CAmount amount = RowAmount(*t_.database, rs, fAmount, "InputVAT", "PayAmt");
      if (keep_) {
        if (rs.FieldValue(fDate).vt() == dao::VT_I4 && date <= monthEnd_)
          keep_->purchases.Add(amount, id, static_cast<int>(PackedDay(date)));
        else
          StopKeeping();
      }
      ScaleToRegisterLine(*t_.database, RegisterTable::kPurchases, id, date, amount, f);
      Purchase(*found, f, found->GrossTotal());
    }
  }

  // A purchase with its figures (the line's part) in the document's
  // currency and its whole gross.
  void Purchase(const MonthDoc& doc, RateFigures f, CAmount gross) {
    doc.ToPln(f);
    if (doc.group == 2 && doc.specialForm != 1) {
      s_.brut_zw += f.netExempt;
      s_.brut_0k += f.netZero;
      s_.brut_super += f.netSuperReduced + f.vatSuperReduced;
      s_.brut_rr += f.netFarmer + f.vatFarmer;
      s_.brut_obniz += f.netReduced + f.vatReduced;
      s_.brut_podst += f.netBasic + f.vatBasic;
      s_.brut_np += f.netNotSubject;
    }
    if (doc.salesRelation == 2 || !doc.deductVat) return;
    const CAmount net = f.TaxedNetTotal();
    CAmount halfNet = net;
    CAmount vat = f.VatTotal();
    const int mode = doc.vehicleMode;
    if (mode >= 2 && mode <= 4) {
      vat.HalveRounded();
      halfNet.HalveRounded();
    }
    const bool asset = doc.group == 5;
    if (doc.salesRelation == 1) {
      (asset ? s_.pv10_2 : s_.pv10_1) += net;
      (asset ? s_.pv10alt_2 : s_.pv10alt_1) += halfNet;
      (asset ? s_.pv11_2 : s_.pv11_1) += vat;
    } else if (doc.salesRelation == 3) {
      (asset ? s_.pv12_2 : s_.pv12_1) += net;
      (asset ? s_.pv12alt_2 : s_.pv12alt_1) += halfNet;
      (asset ? s_.pv13_2 : s_.pv13_1) += vat;
    }
    CAmount& settled = asset ? s_.vat_uregul_2 : s_.vat_uregul_1;
    if (!doc.hasPayments) {
      settled += vat;
      return;
    }
    // From 2013 the month's purchase lines' payments come in one pass.
    std::vector<DocPayment> older;
    if (year_ < 2013 && !LoadDocPayments(t_.DocPay(), doc.id, older)) throw Failed();
    const std::vector<DocPayment>& payments =
        year_ < 2013 ? older : t_.LinePayments(doc.id, first_, last_);
    CAmount paid;
    for (const DocPayment& p : payments) {
      const PackedDate date = std::max(p.date, doc.docDate);
      if (date > last_) break;
      paid += p.ToPln(doc.currency, doc.xrate);
      const bool reached = gross.IsNegative() ? !(paid > gross) : !(paid < gross);
      if (reached) {
        if (date >= first_) settled += vat;
        break;
      }
    }
  }

  // The walk of the sales lines, each line's key read once: the row that
  // ends a document's lines starts the next one's. Of a row past the month
  // only the date is read.
  class SalesLines {
   public:
    // Keeping, whether its keys read plainly is watched (Plain).
    SalesLines(dao::CdbRecordset rs, PackedDate last, dao::CdbDatabase& db, bool keeping)
        : rs_(std::move(rs)), db_(db), last_(last), watch_(keeping) {
      if (!rs_.GetEOF()) next_ = Read();
      more_ = !rs_.GetEOF();
    }
    struct Key {
      std::int32_t date = 0, order = 0, id = 0;
      bool operator==(const Key&) const = default;
    };
    // Whether every key read so far was a plain integer (Variant::lVal
    // reads it as it is).
    bool Plain() const { return plain_; }
    // The next document's lines of the day, summed; false when none is left.
    bool Next(PackedDate through, Key& key, CAmount& amount) {
      if (!more_ || static_cast<PackedDate>(next_.date) > through) return false;
      key = next_;
      amount = CAmount();
      do {
        amount += RowAmount(db_, rs_, kAmount, "SR", "RegAmt");
        rs_.MoveNext();
        more_ = !rs_.GetEOF();
        if (more_) next_ = Read();
      } while (more_ && next_ == key);
      return true;
    }

   private:
    static constexpr int kDate = 0, kOrder = 1, kId = 2, kAmount = 3;
    Key Read() {
      Key k;
      k.date = docfield::Long(rs_, kDate);
      if (static_cast<PackedDate>(k.date) <= last_) {
        k.order = docfield::Long(rs_, kOrder), k.id = DocumentKey(db_, rs_, kId, "SR", "DocID");
        if (watch_)
          plain_ = plain_ && rs_.FieldValue(kDate).vt() == dao::VT_I4 &&
                   rs_.FieldValue(kOrder).vt() == dao::VT_I4 &&
                   rs_.FieldValue(kId).vt() == dao::VT_I4;
      }
      return k;
    }
    dao::CdbRecordset rs_;
    dao::CdbDatabase& db_;
    PackedDate last_;
    Key next_;
    bool more_ = false;
    bool watch_;
    bool plain_ = true;
  };

  // The sales register of the day: the lines of one document, date and
  // order together.
  void SalesRegister(SalesLines& lines, PackedDate through) {
    SalesLines::Key key;
    CAmount amount;
    while (lines.Next(through, key, amount)) {
      if (keep_) {
        if (lines.Plain() && static_cast<PackedDate>(key.date) <= monthEnd_)
          keep_->sales.Add(amount, key.id, static_cast<int>(PackedDay(static_cast<PackedDate>(key.date))));
        else
          StopKeeping();
      }
      const MonthDoc* found = t_.Find(key.id);
      if (!found) ThrowMissingDocument(*t_.database, "SR", "DocID", key.id);
      RateFigures f = found->figures;
      ScaleToRegisterLine(*t_.database, RegisterTable::kSales, key.id,
                          static_cast<PackedDate>(key.date), amount, f);
      found->ToPln(f);
      Sale(*found, f);
    }
  }

  // A sale with its figures scaled to the lines' part, in złoty.
  void Sale(const MonthDoc& doc, RateFigures& f) {
    if (doc.proc & procmark::kMPP) s_.split = true;
    if (doc.sprzKor) {
      const CAmount vat = f.vatBasic + f.vatReduced + f.vatSuperReduced;
      if (vat.IsNegative()) {
        s_.spare1 += f.netBasic + f.netReduced + f.netSuperReduced;
        s_.spare2 += vat;
      }
    }
    if (doc.jpkDocType == kJpkFP) return;
    if ((doc.proc & (procmark::kMR_T | procmark::kMR_UZ)) && !f.GrossTotal().IsNegative()) {
      f.netBasic = Positive(f.netBasic);
      f.netReduced = Positive(f.netReduced);
      f.netSuperReduced = Positive(f.netSuperReduced);
    }
    s_.pv3 += f.NetTotal();
    s_.pv4 += f.VatTotal();
    switch (doc.zeroRateKind) {
      case 1:
        s_.net0e += f.netZero;
        break;
      case 2:
        s_.wdt += f.netZero;
        break;
      default:
        s_.net0k += f.netZero;
        if (doc.zeroRateKind == 0 && doc.zeroRateArt129) s_.art129 += f.netZero;
        break;
    }
    ((doc.vatFlags & vatflag::kNotSubjectNoDeduction) ? s_.np_nodl : s_.np_odl) += f.netNotSubject;
    if (doc.vatFlags & vatflag::kArt100) s_.art100 += f.netNotSubject;
    s_.net_zw += f.netExempt;
    s_.net_taxi += f.netTaxi;
    s_.vat_taxi += f.vatTaxi;
    s_.net_super += f.netSuperReduced;
    s_.vat_super += f.vatSuperReduced;
    s_.net_obniz += f.netReduced;
    s_.vat_obniz += f.vatReduced;
    s_.net_podst += f.netBasic;
    s_.vat_podst += f.vatBasic;
  }

  // The document's figures read, and kept with its block while keeping.
  bool Keep(dao::CdbRecordset& rs, const LedgerFigureColumns& columns, DocRecord& doc) {
    std::vector<MonthRows::Document>& keptDocuments = keep_->documents;
    if (keptDocuments.size() >= MonthRows::kMaxDocuments) {
      StopKeeping();
      return doc.ReadLedgerFigures(rs, columns);
    }
    MonthRows::Document& kept = keptDocuments.emplace_back();
    if (!doc.ReadLedgerFigures(rs, columns, kept.block, kept.figures)) return false;
    if (doc.DocDate > monthEnd_) {
      StopKeeping();
      return true;
    }
    kept.storedDate = rs.FieldValue(columns.docDate).lVal();
    kept.storedProc = rs.FieldValue(columns.proc).lVal();
    return true;
  }

  void StopKeeping() {
    if (!keep_) return;
    keep_->Clear();
    keep_ = nullptr;
  }

 public:
  // A failure already shown (reading the payments).
  struct Failed {};

 private:
  SumTables& t_;
  MonthSums& s_;
  MonthRows* keep_;
  int year_;
  int month_;
  int lastDay_;
  PackedDate first_ = 0;
  PackedDate last_ = 0;
  PackedDate monthEnd_ = 0;  // the month's real last day
};

// The stored columns of a month's row, in the order of the statements'
// values: ver, the sums, br, split (dt last where it is one).
std::string SumsColumnList(const char* between) {
  std::string list = std::string("ver") + between;
  for (const Column& c : kColumns) list += std::string(c.name) + between;
  return list + "br" + between + "split";
}

// A month's stored row is read and written by statements of its own: a
// table-type recordset of sums2 prepared its walks, seeks and writes anew
// for every firm's connection, for one row a month.
const std::string& SumsSelect() {
  static const std::string sql = "SELECT " + SumsColumnList(", ") + " FROM sums2 WHERE dt = ?";
  return sql;
}

const std::string& SumsUpdate() {
  static const std::string sql =
      "UPDATE sums2 SET " + SumsColumnList(" = ?, ") + " = ? WHERE dt = ?";
  return sql;
}

const std::string& SumsInsert() {
  static const std::string sql = [] {
    std::string marks = "?";
    for (std::size_t i = 0; i < std::size(kColumns) + 3; ++i) marks += ", ?";
    return "INSERT INTO sums2 (" + SumsColumnList(", ") + ", dt) VALUES (" + marks + ")";
  }();
  return sql;
}

// The stored sums of a month; false when there are none of this version,
// or when a column holds no figure (null: an older version's row, or a
// total another program could not make), which is then computed anew.
// stands tells whether the month has a row at all. The version is read
// first by a statement of its own: a month to compute anew (stale, or
// without a row) costs no preparing of the wide one.
bool ReadSums(dao::CdbDatabase& db, const dao::Variant& month, MonthSums& s, bool& stands) {
  {
    dao::CdbRecordset ver = db.OpenRecordset("SELECT ver FROM sums2 WHERE dt = ?",
                                             dao::dbOpenForwardOnly, dao::dbReadOnly, {month});
    stands = !ver.GetEOF();
    if (!stands || ByteFromVariant(ver.FieldValue(0)) != kSumsVersion) return false;
  }
  dao::CdbRecordset rs =
      db.OpenRecordset(SumsSelect(), dao::dbOpenForwardOnly, dao::dbReadOnly, {month});
  stands = !rs.GetEOF();
  if (!stands || ByteFromVariant(rs.FieldValue(0)) != kSumsVersion) return false;
  int at = 1;
  for (const Column& c : kColumns) {
    if (rs.FieldValue(at).vt() == dao::VT_NULL) return false;
    s.*c.member = docfield::Amount(rs, at++);
  }
  s.br = docfield::Bool(rs, at++);
  s.split = docfield::Bool(rs, at);
  return true;
}

// The first column of a month's sums past the amount's range; null when
// every total is whole.
const char* ColumnOutOfRange(const MonthSums& s) {
  for (const Column& c : kColumns)
    if ((s.*c.member).IsNull()) return c.name;
  return nullptr;
}

// stands: the month had a row when its sums were read. A month without one
// is inserted at once: the update would find nothing, and each of the two
// wide statements costs its preparing on every firm's connection. A store
// waiting on the connection (DeferWrite) may have stored the month since,
// when the transaction began: the insert then meets its row, which is
// written over.
void WriteSums(dao::CdbDatabase& db, const dao::Variant& month, const MonthSums& s, bool stands) {
  std::vector<dao::Variant> values;
  values.reserve(std::size(kColumns) + 4);
  values.push_back(dao::Variant::Byte(kSumsVersion));
  for (const Column& c : kColumns) values.push_back(docfield::AmountValue(s.*c.member));
  values.push_back(dao::Variant::Bool(s.br));
  values.push_back(dao::Variant::Bool(s.split));
  values.push_back(month);
  if (stands) {
    db.Execute(SumsUpdate(), 0, values);
    if (db.GetRecordsAffected() == 0) db.Execute(SumsInsert(), 0, values);
    return;
  }
  try {
    db.Execute(SumsInsert(), 0, values);
  } catch (const dao::CdbException& e) {
    if (e.Number() != dao::err::kDuplicateKey) throw;
    db.Execute(SumsUpdate(), 0, values);
  }
}

// A month computed anew, and whether it had a stored row.
struct ComputedMonth {
  int month;
  bool stands;
};

// The stored months of the range read and the others computed; the months
// computed go to computed. False after a total past the amount's range
// (told).
bool ReadOrComputeAll(MonthSumsArray& sums, dao::CdbDatabase& db, StepProgress* progress,
                      std::vector<ComputedMonth>& computed, MonthRows* rows) {
  if (rows) rows->complete = false;
  computed.clear();
  const int year = sums.year();
  if (progress) progress->SetPos(0);
  SumTables t;
  t.Open(db, year);
  for (int month = sums.firstMonth(); month <= sums.lastMonth(); ++month) {
    if (progress) progress->SetText("Podliczanie zapisów za " + FormatMonthYear(year, month));
    MonthSums& s = sums[month];
    s.Clear();
    bool stands = false;
    if (!ReadSums(db, docfield::DateValue(MakePackedDate(year, month, 1)), s, stands)) {
      s.Clear();
      MonthComputation(t, year, month, s, 31,
                       rows && rows->year == year && rows->month == month ? rows : nullptr)
          .Run();
      if (const char* column = ColumnOutOfRange(s)) {
        ShowTotalOutOfRange(std::string("Suma zapisów w kolumnie ") + column,
                            FormatMonthYear(year, month),
                            "Sumy miesiąca nie zostały podliczone ani zapisane.");
        return false;
      }
      computed.push_back({month, stands});
    }
    if (progress) progress->SetPos(month - sums.firstMonth() + 1);
  }
  return true;
}

}  // namespace

CAmount& MonthSums::IncomeAt(int position) { return this->*kIncome[position]; }
CAmount MonthSums::IncomeAt(int position) const { return this->*kIncome[position]; }

CAmount MonthSums::GetAmount(int selector, CAmount external) const {
  switch (selector) {
    case 0:
      return pv1;
    case 1:
      return pv1 + pv3 + pv4;
    case 2:
      return external;
    default:
      return CAmount();
  }
}

CAmount MonthSums::PurchaseNetFull(int index, bool halfNet) const {
  if (halfNet) return index ? pv10alt_2 : pv10alt_1;
  return index ? pv10_2 : pv10_1;
}

CAmount MonthSums::PurchaseNetPartial(int index, bool halfNet) const {
  if (halfNet) return index ? pv12alt_2 : pv12alt_1;
  return index ? pv12_2 : pv12_1;
}

void MonthSums::GetPurchaseStructure(VatTotalsBlock8& out) const {
  out = VatTotalsBlock8();
  const CAmount parts[7] = {brut_zw, brut_0k, brut_super, brut_rr, brut_obniz, brut_podst, brut_np};
  CAmount total;
  for (const CAmount& a : parts) total += a;
  out.amounts[0] = total;
  for (int i = 0; i < 7; ++i) out.amounts[i + 1] = parts[i];
  if (total > CAmount())
    for (int i = 0; i < 7; ++i) out.shares[i] = parts[i].Ratio(total);
}

MonthSumsArray::MonthSumsArray(std::int32_t firmId, int year, int firstMonth, int lastMonth)
    : firmId_(firmId),
      year_(year),
      first_(firstMonth),
      last_(lastMonth),
      sums_(static_cast<std::size_t>(lastMonth >= firstMonth ? lastMonth - firstMonth + 1 : 0)) {}

void MonthSumsArray::GetLumpSumIncome(int month, CAmount* out, int width) const {
  const MonthSums& s = (*this)[month];
  for (int i = 0; i < width && i < kLumpSumPositions; ++i) out[i] = s.IncomeAt(i);
}

bool MonthSumsArray::Compute(bool showProgress) {
  return ComputeAndStore(showProgress, nullptr, nullptr);
}

bool MonthSumsArray::Compute(bool showProgress, const dao::ChangeMark& deferStoreAt) {
  return ComputeAndStore(showProgress, &deferStoreAt, nullptr);
}

bool MonthSumsArray::Compute(bool showProgress, const dao::ChangeMark& deferStoreAt,
                             MonthRows* rows) {
  return ComputeAndStore(showProgress, &deferStoreAt, rows);
}

bool MonthSumsArray::ComputeAndStore(bool showProgress, const dao::ChangeMark* deferStoreAt,
                                     MonthRows* rows) {
  for (MonthSums& s : sums_) s.Clear();
  if (year_ <= 2002 || sums_.empty()) return true;
  std::unique_ptr<StepProgress> progress;
  if (showProgress) {
    progress = CreateStepProgress();
    progress->SetRange(static_cast<int>(sums_.size()));
  }
  dao::CdbWorkspace ws = DocWorkspace();
  bool begun = false;
  const auto begin = [&](dao::CdbDatabase& db) {
    ws.BeginTrans();
    begun = true;
    db.LockForWriting();
  };
  const auto rollback = [&] {
    if (!begun) return;
    begun = false;
    try {
      if (ws.GetTransactionLevel() > 0) ws.Rollback();
    } catch (const dao::CdbException&) {
      // Nothing more can be undone.
    }
  };
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId_);
    dao::CdbDatabase& db = *ref.GetDatabase();
    // A reading another writer's commits keep overtaking is done again; the
    // last one holds the write lock throughout (other writers wait, within
    // the busy timeout, for one reading of the range).
    constexpr int kAttempts = 3;
    std::vector<ComputedMonth> computed;
    if (deferStoreAt) {
      if (!ReadOrComputeAll(*this, db, progress.get(), computed, rows)) return false;
      // Read whole as the file was at the mark: stored with the file's next
      // transaction if it still is then.
      if (db.GetChangeMark() == *deferStoreAt) {
        struct Store {
          dao::Variant month;
          MonthSums sums;
          bool stands;
        };
        std::vector<Store> store;
        for (const ComputedMonth& c : computed)
          store.push_back({docfield::DateValue(MakePackedDate(year_, c.month, 1)), (*this)[c.month],
                           c.stands});
        // Each store's statement parsed now, not under the write lock of
        // the transaction that takes the stores.
        for (const Store& m : store) db.PrepareAhead(m.stands ? SumsUpdate() : SumsInsert());
        if (!store.empty())
          db.DeferWrite(*deferStoreAt, [store = std::move(store)](dao::CdbDatabase& file) {
            for (const Store& m : store) WriteSums(file, m.month, m.sums, m.stands);
          });
        return true;
      }
      // Read again below: what was kept is of a reading overtaken.
      if (rows) rows->Clear();
    }
    for (int attempt = 1;; ++attempt) {
      const bool locked = attempt == kAttempts;
      std::int64_t changes = 0;
      if (locked)
        begin(db);
      else
        changes = db.GetChangeCount();
      if (!ReadOrComputeAll(*this, db, progress.get(), computed, nullptr)) {
        rollback();
        return false;
      }
      if (!computed.empty()) {
        if (!locked) {
          begin(db);
          // Something the figures count may have changed after it was read.
          if (db.GetChangeCount() != changes) {
            rollback();
            continue;
          }
        }
        for (const ComputedMonth& c : computed)
          WriteSums(db, docfield::DateValue(MakePackedDate(year_, c.month, 1)), (*this)[c.month],
                    c.stands);
      }
      if (begun) {
        ws.CommitTrans();
        begun = false;
      }
      return true;
    }
  } catch (const dao::CdbException& e) {
    rollback();
    ShowDaoError(e);
    return false;
  } catch (const MonthComputation::Failed&) {
    rollback();
    return false;
  }
}

bool ComputeMonthSumsThrough(std::int32_t firmId, int year, int month, int lastDay, MonthSums& out) {
  out.Clear();
  if (year <= 2002) return true;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    SumTables t;
    t.Open(*ref.GetDatabase(), year);
    MonthComputation(t, year, month, out, lastDay).Run();
    if (const char* column = ColumnOutOfRange(out)) {
      ShowTotalOutOfRange(std::string("Suma zapisów w kolumnie ") + column, FormatMonthYear(year, month),
                          "Sumy części miesiąca nie zostały podliczone.");
      return false;
    }
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  } catch (const MonthComputation::Failed&) {
    return false;
  }
}

void SplitGrossAtRate(CAmount gross, double share, std::uint8_t code, std::uint8_t rateSet,
                      CAmount& net, CAmount& vat) {
  const CRatio rate = VatRateForCode(code, rateSet);
  net = MultiplyAmountByDouble(gross, share * 10000.0 / (10000.0 + rate.GetValue())).Round(2);
  vat = MulAmountByRatio(net, rate).Round(2);
}

void SplitByPurchaseStructure(CAmount gross, const VatTotalsBlock8& s, std::uint8_t rateSet,
                              VatTotalsBlock9& out) {
  out.Clear();
  if (!(s.amounts[0] > CAmount())) return;
  out.amounts[0] = MultiplyAmountByDouble(gross, s.shares[0]).Round(2);
  out.amounts[1] = MultiplyAmountByDouble(gross, s.shares[1]).Round(2);
  SplitGrossAtRate(gross, s.shares[2] + s.shares[3], vatcode::kSuperReduced, rateSet,
                   out.amounts[2], out.amounts[3]);
  SplitGrossAtRate(gross, s.shares[4], vatcode::kReduced, rateSet, out.amounts[4], out.amounts[5]);
  SplitGrossAtRate(gross, s.shares[5], vatcode::kBasic, rateSet, out.amounts[6], out.amounts[7]);
  out.amounts[8] = MultiplyAmountByDouble(gross, s.shares[6]).Round(2);
}
