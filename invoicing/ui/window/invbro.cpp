/*
 * Supplies a grid with the invoices of one series and date range, read straight from a recordset
 * that stays positioned on an index. GoFirst, GoLast, GoNext and GoPrev move that one cursor and
 * answer whether the row reached still lies in the range. FetchRow then copies the row into row_,
 * from which the column texts and the marking are taken. OpenTables has to succeed first: until it
 * sets opened_, the moves return false. The range is read through a reference to the window's
 * context, so changed dates or a changed series count from the next move or refill.
 */
#include "invoicing/ui/window/invbro.h"

#include "base/palette/colorref.h"
#include "base/palette/markingentry.h"
#include "base/text/datetext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"

namespace dao = platform::dao;

namespace {

// The largest 32-bit number. As the last part of GoLast's key it sorts after every document number
// of the closing day.
constexpr std::int32_t kLastNumber = 2147483647;
// Keys identify columns and do not give their order: this one is added fourth, between keys 3 and
// 4.
constexpr unsigned kKorektaColumnKey = 12;

// Light and dark rows: pro forma, reserving pro forma, VAT invoice, bill,
// correction.
const MarkingColors kLight[5] = {{RGB(192, 255, 192), RGB(0, 0, 0)},
                                 {RGB(224, 255, 128), RGB(0, 0, 0)},
                                 {RGB(255, 255, 255), RGB(0, 0, 0)},
                                 {RGB(240, 240, 255), RGB(0, 0, 0)},
                                 {RGB(255, 204, 240), RGB(0, 0, 0)}};
// Pairs with kLight by position, so an entry added or moved in one table must be added or moved in
// the other, and the count given to CBrowser2 must follow.
const MarkingColors kDark[5] = {{RGB(0, 32, 0), RGB(227, 227, 227)},
                                {RGB(32, 36, 18), RGB(227, 227, 227)},
                                {RGB(0, 0, 0), RGB(227, 227, 227)},
                                {RGB(0, 0, 48), RGB(227, 227, 227)},
                                {RGB(48, 0, 0), RGB(227, 227, 227)}};

dao::Variant OleDate(const CDate& date) { return dao::Variant::Date(date.ToOleDateValue()); }

}  // namespace

// onTimer is looked up at each tick, so it may be set or replaced after construction; a tick
// without a handler does nothing.
InvBro::InvBro(InvoiceWindowContext& context) : CBrowser2(kLight, kDark, 5), context_(context) {
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (onTimer) onTimer();
  });
}

InvBro::~InvBro() { timer_.stop(); }

// May be called again at no cost once it has succeeded. opened_ is set only after all three tables
// and their indexes are ready, so a failure halfway leaves it false and the next call starts over.
bool InvBro::OpenTables() {
  if (opened_) return true;
  OpenFirmDatabase(db_, context_.firmId);
  if (db_.IsEmpty()) return false;
  try {
    dao::CdbDatabase& db = *db_.GetDatabase();
    invoice_ = db.OpenRecordset("Invoice", dao::dbOpenTable);
    invoice_.SetIndex("DateNr");
    sesh_ = db.OpenRecordset("sesh", dao::dbOpenTable);
    sesh_.SetIndex("sesh_no");
    prevAdv_ = db.OpenRecordset("prev_adv", dao::dbOpenTable);
    prevAdv_.SetIndex("ord");
    // The window opens at the end of the table; the first fill finds the
    // range from there.
    if (!(invoice_.GetBOF() && invoice_.GetEOF())) invoice_.MoveLast();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  opened_ = true;
  return true;
}

bool InvBro::OnCreate() {
  if (!OpenTables()) return false;
  // The text functions run later and read row_ as it is then, so a cell shows the row FetchRow
  // read last and needs no table access of its own.
  auto add = [this](unsigned key, const char* title, int width, int align, std::function<std::string()> text) {
    AdoptColumn(std::make_unique<FnColumn>(std::move(text)), key, title, width, align);
  };
  // Widths are in quarters of the average character width, as the designed
  // column units.
  add(1, "Data wystawienia", 52, 0, [this] { return row_.issueDate.Format(true); });
  add(2, "Data dostawy", 52, 0, [this] { return row_.shipDate.IsNull() ? std::string() : row_.shipDate.Format(true); });
  add(3, "Rodzaj dok.", 50, 0, [this] { return InvoiceKindCode(row_); });
  AdoptColumn(std::make_unique<FnCheckColumn>([this] { return row_.IsCorrection(); }), kKorektaColumnKey,
              "Korekta", 16, 0);
  add(4, "Numer", 64, 0, [this] { return std::to_string(row_.number) + row_.suffix; });
  add(5, "Suma brutto", 70, 1, [this] { return InvoiceTotalText(row_); });
  add(6, "NIP", 64, 0, [this] { return row_.nip; });
  add(7, "Nazwa", 120, 0, [this] { return row_.name; });
  add(8, "Adres", 160, 0, [this] { return row_.address; });
  add(9, "Do dokumentu", 64, 0, [this] { return InvoiceApplyToText(row_); });
  // A zero time gives an empty cell instead of a formatted zero date.
  add(10, "Wysłana", 75, 0, [this] { return row_.timeSent ? FormatTime64(row_.timeSent, false) : std::string(); });
  add(11, "Status", 46, 0, [this] { return InvoiceKsefStatus(row_); });
  return CBrowser2::OnCreate();
}

// Reads the record under the cursor, not row_, so it is right even before FetchRow has run.
// Without a current record it throws, and the callers catch that.
std::string InvBro::RowSeries() {
  std::string s;
  ReadFieldString(invoice_, "series", &s);
  return s;
}

CDate InvBro::RowDate() {
  CDate d;
  GetDateField(invoice_, "DocDate", d);
  return d;
}

bool InvBro::InRange() {
  return InvoiceRowInRange(RowSeries(), RowDate(), context_.series, context_.from, context_.to);
}

// Seeks with only the series and the first date, so the cursor lands on the lowest number of that
// day or on the next later document. With a range from 1 March and nothing issued before 4 March
// it stops on 4 March; if the row found is past the end date or in another series, the range is
// empty.
bool InvBro::GoFirst() {
  if (!opened_) return false;
  try {
    invoice_.Seek(">=", {dao::Variant(context_.series), OleDate(context_.from)});
    noMatch_ = invoice_.GetNoMatch();
    if (noMatch_) return false;
    return RowSeries() == context_.series && !(context_.to < RowDate());
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool InvBro::GoLast() {
  if (!opened_) return false;
  try {
    invoice_.Seek("<=", {dao::Variant(context_.series), OleDate(context_.to), dao::Variant(kLastNumber)});
    noMatch_ = invoice_.GetNoMatch();
    if (noMatch_) return false;
    return RowSeries() == context_.series && !(RowDate() < context_.from);
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool InvBro::GoNext() {
  // After a seek without a match the recordset has no defined current record, so stepping is
  // refused until a later seek clears noMatch_.
  if (!opened_ || noMatch_) return false;
  try {
    if (invoice_.GetEOF()) return false;
    invoice_.MoveNext();
    if (invoice_.GetEOF()) return false;
    // Moving forward can only leave the range at its upper end, so the lower date is not tested;
    // GoPrev mirrors this. On false the cursor stays on the row outside, from where
    // IsPositionValid can bring it back.
    return RowSeries() == context_.series && !(context_.to < RowDate());
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool InvBro::GoPrev() {
  if (!opened_ || noMatch_) return false;
  try {
    if (invoice_.GetBOF()) return false;
    invoice_.MovePrevious();
    if (invoice_.GetBOF()) return false;
    return RowSeries() == context_.series && !(RowDate() < context_.from);
  } catch (const dao::CdbException&) {
    return false;
  }
}

// Does more than test: a cursor outside the range is moved to the nearer end. With March shown, a
// cursor on a February row goes to the first row and one on an April row to the last. The empty
// table is ruled out first, because there both BOF and EOF are set.
bool InvBro::IsPositionValid() {
  if (!opened_) return false;
  try {
    if (invoice_.GetBOF() && invoice_.GetEOF()) return false;
    if (invoice_.GetEOF()) return GoLast();
    if (invoice_.GetBOF() || noMatch_) return GoFirst();
    const std::string series = RowSeries();
    const CDate date = RowDate();
    if (series < context_.series || (series == context_.series && date < context_.from)) return GoFirst();
    if (series > context_.series || context_.to < date) return GoLast();
    return true;
  } catch (const dao::CdbException& e) {
    // Having no current record is an ordinary answer here and is not shown to the user; other
    // errors are.
    if (e.Number() != dao::err::kNoCurrentRecord) ShowDaoError(e);
    return false;
  }
}

void InvBro::FetchRow() {
  try {
    ReadInvoiceRowState(invoice_, &sesh_, row_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

void InvBro::EditCurrent() {
  if (onEdit) onEdit();
}

void InvBro::OnNoRows() {
  hasRows_ = false;
  row_ = InvoiceRowState();
}

// Only ever turns hasRows_ on; OnNoRows and RefillRows are what turn it off.
void InvBro::AfterFill() {
  if (GetFilled() > 0) hasRows_ = true;
}

unsigned char InvBro::GetRowMarking() { return static_cast<unsigned char>(InvoiceRowMarking(row_)); }

void InvBro::RefillRows() {
  // The id is copied first, because the refill inside ShowDocument overwrites row_. When
  // ShowDocument succeeds it has already refilled the grid, so Refill below runs only in the other
  // case.
  const std::int32_t id = hasRows_ ? row_.id : 0;
  hasRows_ = false;
  if (id == 0 || !ShowDocument(id)) {
    // A cursor off the range (or on no row: the range was empty) starts
    // again from the range's first row.
    try {
      // BOF and EOF are tested before InRange, which reads fields and would throw without a
      // current record.
      if (opened_ && (noMatch_ || invoice_.GetBOF() || invoice_.GetEOF() || !InRange())) GoFirst();
    } catch (const dao::CdbException&) {
      GoFirst();
    }
    Refill();
  }
  // The grid fills only what it shows; an unshown window still knows whether
  // its range holds a row.
  if (GetCapacity() < 1) {
    hasRows_ = IsPositionValid();
    if (hasRows_) FetchRow();
  }
}

bool InvBro::ShowDocument(std::int32_t id) {
  if (!opened_) return false;
  try {
    // A second recordset looks the document up by its id, so a document that is missing or outside
    // the range is turned down before the browser's own cursor has moved.
    dao::CdbRecordset byId = db_.GetDatabase()->OpenRecordset("Invoice", dao::dbOpenTable, dao::dbReadOnly);
    byId.SetIndex("PrimaryKey");
    byId.Seek("=", {dao::Variant(id)});
    if (byId.GetNoMatch()) return false;
    std::string series;
    CDate date;
    std::int32_t number = 0;
    ReadFieldString(byId, "series", &series);
    GetDateField(byId, "DocDate", date);
    ReadFieldAsLong(byId, "No", &number);
    if (!InvoiceRowInRange(series, date, context_.series, context_.from, context_.to)) return false;
    // DateNr is not unique: documents of several kinds may share a number.
    invoice_.Seek(">=", {dao::Variant(series), OleDate(date), dao::Variant(number)});
    bool found = false;
    // Walks the rows that share the key. If a pro forma and a VAT invoice both have number 12 on
    // one day, the seek stops on the first and the loop goes on until the ID matches; the first
    // row with another number, series or date ends it.
    for (; !invoice_.GetNoMatch() && !invoice_.GetEOF(); invoice_.MoveNext()) {
      std::int32_t rowId = 0, rowNumber = 0;
      ReadFieldAsLong(invoice_, "ID", &rowId);
      ReadFieldAsLong(invoice_, "No", &rowNumber);
      if (rowId == id) {
        found = true;
        break;
      }
      if (rowNumber != number || RowSeries() != series || RowDate() != date) break;
    }
    if (!found) return false;
    // Must be cleared before Refill, or GoNext and GoPrev would still refuse to move after an
    // earlier failed seek.
    noMatch_ = false;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  Refill();
  if (GetCapacity() < 1) {
    hasRows_ = true;
    FetchRow();
  }
  return true;
}

void InvBro::StartReceiptTimer(int minutes) {
  // Stopping first lets 0 switch the fetch off and a new interval replace the old one; 5 minutes
  // become 300000 ms.
  timer_.stop();
  if (minutes > 0) timer_.start(minutes * 60000);
}
