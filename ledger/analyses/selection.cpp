/*
 * Selects a firm's documents by the user's criteria and shows them as a table report.
 * SelectDocumentsByCriteria walks one of four sources in date order, puts the date and amount of a
 * book or register row into the document, and adds a row for each one that Matches accepts, up to
 * kSelectionLimit. The columns it declares and the cells FillSelectionRow writes depend on the
 * source in the same way and must be changed together. Load and Save carry the criteria over in
 * the user's settings, with the classes packed into a bit mask. A database error or a damaged
 * document ends the selection without a report.
 */
#include "ledger/analyses/selection.h"

#include <cstdio>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/settings/profiles.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docrecord.h"
#include "documents/record/fieldread.h"
#include "documents/sums/registrationpart.h"
#include "ledger/analyses/ledgerfrom.h"
#include "platform/win/collate.h"
#include "shell/app/apphelpers.h"

namespace dao = platform::dao;

namespace {

// The Class bit of each class (in selclass order).
constexpr int kClassBits[selclass::kCount] = {0x8, 0x100, 0x200, 0x80, 0x1, 0x20, 0x40, 0x2, 0x10, 0x400};

// Only the field is raised to capitals, so the text looked for must already be in capitals.
bool Contains(std::string_view field, std::string_view text) {
  return platform::win::ToUpperPl(field).find(text) != std::string::npos;
}

// Gives year, month and day as eight digits, such as "20240305", the form ParseDateKey takes
// apart. A zero date gives an empty string, which Load takes as no remembered date.
std::string DateKey(PackedDate d) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d%02d%02d", PackedYear(d), PackedMonth(d), PackedDay(d));
  return d ? s : "";
}

// A string of any other length than eight gives 0.
PackedDate ParseDateKey(const std::string& s) {
  if (s.size() != 8) return 0;
  return MakePackedDate(std::atoi(s.substr(0, 4).c_str()), std::atoi(s.substr(4, 2).c_str()),
                        std::atoi(s.substr(6, 2).c_str()));
}

// The share by vehicle mode as it is printed; 0 and unknown modes give a dash.
std::string BookedShare(int mode) {
  switch (mode) {
    case 1:
    case 2:
      return "100%";
    case 3:
      return "75%";
    case 4:
      return "20%";
    default:
      return "-";
  }
}

}  // namespace

// Each criterion can only reject, and the first one that fails decides. Empty texts and flags that
// are off reject nothing.
bool SelectionCriteria::Matches(const DocRecord& doc) const {
  using namespace selclass;
  // kSales and kExpense each admit their whole group, so the narrower classes matter only while
  // these are unchecked. With kExpense off and kWages on, a document of group 4 and subKind 2
  // passes, while subKind 1 also needs kOtherExpense. Groups outside 1 to 6 are not filtered by
  // class.
  switch (doc.group) {
    case 1:
      if (!classes[kSales]) {
        if (doc.subKind == 1 && !classes[kGoodsSales]) return false;
        if (doc.subKind == 2 && !classes[kOtherIncome]) return false;
      }
      break;
    case 2:
      if (!classes[kGoods]) return false;
      break;
    case 3:
      if (!classes[kIncidental]) return false;
      break;
    case 4:
      if (!classes[kExpense]) {
        if ((doc.subKind == 1 || doc.subKind == 3) && !classes[kOtherExpense]) return false;
        if (doc.subKind == 2 && !classes[kWages]) return false;
      }
      break;
    case 5:
      if (!classes[kFixedAsset]) return false;
      break;
    case 6:
      if (!classes[kResearch]) return false;
      break;
    default:
      break;
  }
  if (!text.empty()) {
    // The order must follow the numbering of field, which is used as an index less one: 3 looks in
    // fields[2], the contractor's name. With 0 they are tried in turn until one contains the text.
    const std::string fields[6] = {doc.GetNumber(),       doc.GetContractorVatId(),
                                   doc.GetContractorName(), doc.GetContractorAddress(),
                                   doc.description,          doc.remarks};
    bool found = false;
    for (int f = 1; f <= 6 && !found; ++f)
      if (field == 0 || field == f) found = Contains(fields[f - 1], text);
    if (!found) return false;
  }
  if (!account.empty()) {
    const std::string& a = doc.account;
    const bool equal = a == account;
    // A subaccount is the account followed by a dash: "401" takes in "401-2" but not "4010". The
    // size test comes first because it makes the index of the dash valid.
    const bool below = subAccounts && a.size() > account.size() && a.compare(0, account.size(), account) == 0 &&
                       a[account.size()] == '-';
    if (!equal && !below) return false;
  }
  // Any open amount other than zero passes, a negative one too.
  if (unpaid && doc.open_amt.GetRaw() == 0) return false;
  if (vehicle && doc.GetVehicleMode() == 0) return false;
  // The mark is tested only for the entered documents and the sales register; for sources 1 and 3
  // the flag rejects nothing.
  if (split && (source == 0 || source == 2) && !(doc.proc & procmark::kMPP)) return false;
  // Either of the two marks is enough.
  if (margin && !(doc.proc & (procmark::kMR_T | procmark::kMR_UZ))) return false;
  return true;
}

std::string SelectionCriteria::Title() const {
  static const char* sources[4] = {"", " z księgi", " z rejestru dostaw VAT", " z rejestrów nabyć VAT"};
  std::string title = "Wyciąg";
  // A source outside 0 to 3 adds no source name instead of reading past the array.
  title += sources[source >= 0 && source < 4 ? source : 0];
  title += " za " + FormatPeriod(start, end);
  if (!text.empty()) title += ", tekst \"" + text + "\"";
  if (!account.empty()) title += ", konto " + account + (subAccounts ? " oraz subkonta" : "");
  if (unpaid) title += ", tylko nieuregulowane";
  if (vehicle) title += ", tylko wydatki samochodowe";
  if (split) title += ", tylko split payment";
  if (margin) title += ", tylko VAT marża";
  return title;
}

// Bits stand for unchecked classes, so the default of 0 in Load means that all are checked. With
// only kGoods off the mask is 0x4 | 0x80 = 0x84.
int SelectionCriteria::ClassMask() const {
  int mask = 0x4;
  for (int i = 0; i < selclass::kCount; ++i)
    if (!classes[static_cast<std::size_t>(i)]) mask |= kClassBits[i];
  return mask;
}

// The inverse of ClassMask. No class uses 0x4, so that bit has no effect here.
void SelectionCriteria::SetClassMask(int mask) {
  for (int i = 0; i < selclass::kCount; ++i) classes[static_cast<std::size_t>(i)] = !(mask & kClassBits[i]);
}

// With datesPreset the caller's start and end stay as they are and only the other criteria are
// loaded. The key names and defaults must keep in step with Save.
void SelectionCriteria::Load(int year, bool datesPreset) {
  if (!datesPreset) {
    const std::string from = GetUserIniString("Criteria", "FromDate", "");
    const std::string thru = GetUserIniString("Criteria", "ThruDate", "");
    start = from.empty() ? MakePackedDate(year, 1, 1) : ParseDateKey(from);
    end = thru.empty() ? MakePackedDate(year, 12, 31) : ParseDateKey(thru);
  }
  text = GetUserIniString("Criteria", "Text", "");
  field = GetUserIniInt("Criteria", "Field", 0);
  account = GetUserIniString("Criteria", "Acct", "");
  subAccounts = GetUserIniInt("Criteria", "Subs", 1) != 0;
  unpaid = GetUserIniInt("Criteria", "Unpaid", 0) != 0;
  vehicle = GetUserIniInt("Criteria", "Vehicle", 0) != 0;
  split = GetUserIniInt("Criteria", "Split", 0) != 0;
  margin = GetUserIniInt("Criteria", "Marza", 0) != 0;
  source = GetUserIniInt("Criteria", "Source", 0);
  // The source chooses the table and the columns, so an unknown stored value falls back to the
  // entered documents.
  if (source < 0 || source > 3) source = 0;
  SetClassMask(GetUserIniInt("Criteria", "Class", 0));
}

void SelectionCriteria::Save() const {
  SetUserIniString("Criteria", "FromDate", DateKey(start).c_str());
  SetUserIniString("Criteria", "ThruDate", DateKey(end).c_str());
  SetUserIniString("Criteria", "Text", text.c_str());
  SetUserIniInt("Criteria", "Field", field);
  SetUserIniString("Criteria", "Acct", account.c_str());
  SetUserIniInt("Criteria", "Subs", subAccounts);
  SetUserIniInt("Criteria", "Unpaid", unpaid);
  SetUserIniInt("Criteria", "Vehicle", vehicle);
  SetUserIniInt("Criteria", "Split", split);
  SetUserIniInt("Criteria", "Marza", margin);
  SetUserIniInt("Criteria", "Source", source);
  SetUserIniInt("Criteria", "Class", ClassMask());
}

// Works on a copy because the conversion to PLN changes the document. The cells follow the order
// of the AddColumn calls in SelectDocumentsByCriteria: 12 for the book, with one amount, and 14
// for the other sources, with net, VAT and gross.
void FillSelectionRow(int source, const DocRecord& original, ReportCell* cells, int count) {
  DocRecord doc = original;
  doc.ConvertToPln();
  const bool book = source == 1;
  // Cells are first gathered here and then all copied, so one that gets no value, such as the
  // vehicle cell for mode 0, overwrites the old content with a blank.
  std::vector<ReportCell> v(static_cast<std::size_t>(count));
  int i = 0;
  // Hands out the cells in turn. Past count it returns a cell that is thrown away, so a smaller
  // count shortens the row instead of writing beyond it.
  auto next = [&]() -> ReportCell& {
    static ReportCell sink;
    return i < count ? v[static_cast<std::size_t>(i++)] : sink;
  };
  next().SetDate(doc.DocDate);
  next().SetDate(book ? doc.entryDate : doc.DataVAT);
  next().SetText(doc.GetNumber());
  next().SetText(doc.account);
  next().SetText(doc.GetContractorVatId());
  if (book) {
    next().SetAmount(doc.bookAmount);
  } else if (doc.inVat) {
    next().SetAmount(doc.NetTotal());
    next().SetAmount(doc.VatTotal());
    next().SetAmount(doc.NetTotal() + doc.VatTotal());
  } else {
    // A document outside VAT shows its book amount as both net and gross, with zero VAT between
    // them.
    next().SetAmount(doc.bookAmount);
    next().SetAmount(CAmount());
    next().SetAmount(doc.bookAmount);
  }
  next().SetAmount(doc.open_amt);
  next().SetText(doc.GetContractorName());
  next().SetText(doc.GetContractorAddress());
  next().SetText(doc.description);
  next().SetText(doc.remarks);
  const int m = doc.GetVehicleMode();
  if (book) {
    next().SetText(BookedShare(m));
  } else if (m != 0) {
    const std::string booked = doc.inBook ? BookedShare(m) : "-";
    // The second share concerns VAT: full for mode 1 and half for the other modes. Mode 3 in a
    // document that is both in the book and in VAT gives "75%, 50%".
    const std::string vat = !doc.inVat ? "-" : m == 1 ? "100%" : "50%";
    next().SetText(booked + ", " + vat);
  }
  for (int k = 0; k < count; ++k) cells[k] = v[static_cast<std::size_t>(k)];
}

void SelectDocumentsByCriteria(std::int32_t firmId, const std::string& firmName, bool vatPayer,
                               bool taxBook, int bookingA, int bookingB,
                               const SelectionCriteria& criteria) {
  const int source = criteria.source;
  const bool book = source == 1;
  ReportData report;
  report.AddColumn("Data", 11, 0, 0, 0);
  report.AddColumn(book ? "Data PIT" : "Data VAT", 11, 0, 0, 0);
  report.AddColumn("Nr dowodu księg.", 18, 0, 0, 0);
  report.AddColumn("Konto", 11, 0, 0, 0);
  report.AddColumn("NIP", 15, 0, 0, 0);
  if (book) {
    report.AddColumn("Kwota", 14, 1, 1, 2);
  } else {
    report.AddColumn("Netto", 14, 1, 1, 2);
    report.AddColumn("VAT", 12, 1, 1, 2);
    report.AddColumn("Brutto", 14, 1, 1, 2);
  }
  report.AddColumn("Nieuregulowane", 14, 1, 1, 2);
  report.AddColumn("Nazwa kontrahenta", 40, 0, 0, 0);
  report.AddColumn("Adres", 40, 0, 0, 0);
  report.AddColumn("Opis zdarzenia", 30, 0, 0, 0);
  report.AddColumn("Uwagi", 14, 0, 0, 0);
  report.AddColumn("Pojazd", 6, 1, 0, 0);
  const int columns = report.GetColumnCount();
  // The source is captured by value, so the filler does not depend on this function's locals. Rows
  // that are not a DocRecord are left untouched.
  const ReportRowFiller filler = [source](const ReportDocument& d, ReportCell* cells, int count) {
    if (const auto* doc = dynamic_cast<const DocRecord*>(&d)) FillSelectionRow(source, *doc, cells, count);
  };

  int rows = 0;
  bool cut = false;
  // A passing document becomes a row; false once the limit is passed.
  auto take = [&](const DocRecord& doc) {
    if (!criteria.Matches(doc)) return true;
    // Tested only after a match, so cut is set when a further passing document really exists;
    // exactly kSelectionLimit of them raise no question.
    if (rows == kSelectionLimit) {
      cut = true;
      return false;
    }
    report.AddRow();
    report.ForCurrentRow([&](const ReportDocument&, ReportCell* cells, int) {
      FillSelectionRow(source, doc, cells, columns);
    }, doc);
    report.SetRowTag(doc.ID);
    ++rows;
    return true;
  };
  {
    // The enclosing block ends the progress display before the empty-result message, the question
    // about the limit and the report.
    auto progress = CreateStepProgress();
    progress->SetText("Selekcja dokumentów...");
    // Both end days count: 1 to 31 January gives 31 steps, and the positions run from 0 to 30.
    progress->SetRange(PackedDateDiffDays(criteria.end, criteria.start) + 1);
    auto at = [&](PackedDate d) { progress->SetPos(PackedDateDiffDays(d, criteria.start)); };
    const PackedDate start = criteria.start, end = criteria.end;
    try {
      DbRef ref;
      OpenFirmDatabase(ref, firmId);
      dao::CdbDatabase& db = *ref.GetDatabase();
      // A second recordset for lookups by ID, so that they don't move the one being walked.
      dao::CdbRecordset byId = OpenTableOn(db, "Ledger", "ID");
      // The document of a row of table naming it by field: one gone or
      // unreadable stops the selection, which would be short.
      auto find = [&](std::int32_t id, const char* table, const char* field, DocRecord& doc) {
        byId.Seek("=", {dao::Variant::Long(id)});
        if (byId.GetNoMatch()) ThrowMissingDocument(db, table, field, id);
        ReadDocumentOfTotal(db, byId, doc);
      };
      DocRecord doc;
      if (source == 0) {
        // The walk starts at the first date and would pass over undated rows without a word, so
        // they are checked beforehand. The other sources do the same with their own tables.
        CheckUndatedRows(db, {DatedRows::kDocuments});
        dao::CdbRecordset rs = OpenTableOn(db, "Ledger", "Master");
        rs.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(start))});
        for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
          if (docfield::PackedLong(rs, "DocDate") > end) break;
          ReadDocumentOfTotal(db, rs, doc);
          at(doc.DocDate);
          if (!take(doc)) break;
        }
      } else if (source == 1) {
        CheckUndatedRows(db, {DatedRows::kBookRows});
        dao::CdbRecordset rs = OpenTableOn(db, "pkpir", "reg");
        rs.Seek(">=", {docfield::DateValue(start)});
        for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
          const PackedDate date = docfield::Date(rs, "reg_date");
          if (date > end) break;
          find(DocumentKey(db, rs, rs.FieldIndex("doc_id"), "pkpir", "doc_id"), "pkpir", "doc_id",
               doc);
          at(date);
          // Tested before the row's amount is read, which spares that work for documents outside
          // the criteria.
          if (!criteria.Matches(doc)) continue;
          // The row's own date and amount replace those of the document, because FillSelectionRow
          // shows these two fields for the book.
          doc.entryDate = date;
          doc.bookAmount = RowAmount(db, rs, rs.FieldIndex("reg_amt"), "pkpir", "reg_amt");
          if (!take(doc)) break;
        }
      } else if (source == 2) {
        CheckUndatedRows(db, {DatedRows::kSalesLines});
        dao::CdbRecordset rs = OpenTableOn(db, "SR", "Reg");
        rs.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(start))});
        bool more = !rs.GetNoMatch() && !rs.GetEOF();
        while (more) {
          // These three values identify one register line, which may be spread over several table
          // rows. They are read before the inner loop moves the recordset on.
          const std::int32_t date = docfield::Long(rs, "RegDate"),
                             order = docfield::Long(rs, "DocOrd"),
                             id = DocumentKey(db, rs, rs.FieldIndex("DocID"), "SR", "DocID");
          if (static_cast<PackedDate>(date) > end) break;
          CAmount sum;
          // Adds up neighbouring rows of the same line: 100 and 23 become one report row of 123.
          // The loop stops on the first row of the next line, so the outer loop must not call
          // MoveNext itself. At the end of the table more turns false before a field is read.
          do {
            sum += RowAmount(db, rs, rs.FieldIndex("RegAmt"), "SR", "RegAmt");
            rs.MoveNext();
            more = !rs.GetEOF();
          } while (more && docfield::Long(rs, "RegDate") == date && docfield::Long(rs, "DocOrd") == order &&
                   docfield::Long(rs, "DocID") == id);
          find(id, "SR", "DocID", doc);
          at(static_cast<PackedDate>(date));
          ScaleToRegisterLine(db, RegisterTable::kSales, id, static_cast<PackedDate>(date), sum,
                              doc);
          // Column two shows DataVAT, so the date of the register line takes the place of the
          // document's own.
          doc.DataVAT = static_cast<PackedDate>(date);
          if (!take(doc)) break;
        }
      } else {
        // Purchases come from the Ledger up to the end of 2012 and from InputVAT afterwards. A
        // period from December 2012 to January 2013 reads December from the first and January from
        // the second. When the limit is reached in the first part, going keeps the second from
        // starting.
        const PackedDate last2012 = MakePackedDate(2012, 12, 31), first2013 = MakePackedDate(2013, 1, 1);
        bool going = true;
        CheckUndatedRows(db, {DatedRows::kOlderVatDates, DatedRows::kPurchaseLines});
        if (start <= last2012) {
          dao::CdbRecordset rs = OpenTableOn(db, "Ledger", "PR");
          rs.Seek(">=", {dao::Variant::Bool(false), dao::Variant::Long(static_cast<std::int32_t>(start))});
          const PackedDate stop = end < last2012 ? end : last2012;
          for (; going && !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
            // The index has NPR before the date, so the walk covers only rows with NPR false and
            // ends at the first one where it is set.
            if (docfield::Bool(rs, "NPR") || docfield::PackedLong(rs, "DataVAT") > stop) break;
            ReadDocumentOfTotal(db, rs, doc);
            at(doc.DataVAT);
            going = take(doc);
          }
        }
        if (going && end >= first2013) {
          dao::CdbRecordset rs = OpenTableOn(db, "InputVAT", "Reg");
          const PackedDate from = start > first2013 ? start : first2013;
          rs.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(from))});
          // Here each table row gives a report row of its own, with no summing as in the sales
          // register.
          for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
            const auto date = static_cast<PackedDate>(docfield::Long(rs, "RegDate"));
            if (date > end) break;
            const std::int32_t id =
                DocumentKey(db, rs, rs.FieldIndex("DocID"), "InputVAT", "DocID");
            find(id, "InputVAT", "DocID", doc);
            at(date);
            const CAmount amount = RowAmount(db, rs, rs.FieldIndex("PayAmt"), "InputVAT", "PayAmt");
            ScaleToRegisterLine(db, RegisterTable::kPurchases, id, date, amount, doc);
            doc.DataVAT = date;
            if (!take(doc)) break;
          }
        }
      }
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      // Rows gathered so far are dropped, since a partial list would look complete.
      return;
    } catch (const DamagedDocument& d) {
      TellDamagedDocument(d, damagedinto::kReport);
      return;
    }
  }
  if (rows == 0) {
    MsgBox("Nie znaleziono żadnego zapisu spełniającego zadane kryteria", MB_ICONINFORMATION);
    return;
  }
  if (cut) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Przedstawione zostanie tylko %d pierwszych zapisów spełniających zadane kryteria",
                  kSelectionLimit);
    // Any answer but OK leaves without showing the report.
    if (MsgBox(text, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
  }
  report.title = criteria.Title();
  report.subtitle = firmName;
  // Numbers the four combinations: 1 and 2 without the tax book, 3 and 4 with it, the even ones
  // for a VAT payer.
  const int kind = taxBook ? (vatPayer ? 4 : 3) : (vatPayer ? 2 : 1);
  report.SetBookingOptions(kind, bookingA, bookingB);
  // Both VAT registers share one report name, as they share the same columns.
  report.Show(source == 0 ? "Wyciag5" : source == 1 ? "WyciagPIT" : "WyciagVAT", false, firmId, 0, filler);
}
