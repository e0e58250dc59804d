/*
 * Shows a firm's documents of one month as rows of the ledger table and, when a form is attached,
 * the current document as labelled lines. Open loads the month's context and opens the tables
 * before the list is created. The Go methods keep the ledger cursor between two packed dates, and
 * FetchRow turns the row under it into current_ and row_. Column cells, the row mark and the form
 * take their content from that state. The commands that add, edit or delete documents finish with
 * Refill, because they work on the same tables and may change what the list has to show.
 */
#include "documents/ui/window/docbrowser.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/dialogfont.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "documents/closing/monthclosing.h"
#include "documents/posting/docedit.h"
#include "documents/record/docschanged.h"
#include "documents/window/docreports.h"
#include "platform/win/folders.h"
#include "shell/app/appstate.h"

namespace dao = platform::dao;

namespace docbrowser_impl {

// One column of the documents' browser: its cell from the browser's current
// document.
class DocCol : public CColumn2 {
 public:
  DocCol(DocColumn column, bool check, std::function<std::string(DocColumn)> text)
      : column_(column), check_(check), text_(std::move(text)) {}
  int GetKind() const override { return check_ ? 1 : 0; }
  std::string GetText() const override { return text_(column_); }

 private:
  DocColumn column_;
  bool check_;
  std::function<std::string(DocColumn)> text_;
};

PackedDate CurrentDocDate(dao::CdbRecordset& rs) {
  std::int32_t d = 0;
  ReadFieldAsLong(rs, "DocDate", &d);
  return static_cast<PackedDate>(d);
}

class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace docbrowser_impl

using namespace docbrowser_impl;

CDocForm::CDocForm(QWidget* parent) : QWidget(parent) {}

void CDocForm::AddLine(const std::string& label, const std::string& value) {
  lines_.emplace_back(label, value);
}

void CDocForm::Clear() { lines_.clear(); }

void CDocForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool dark = GetColorScheme() != 0;
  p.fillRect(rect(), dark ? QColor(Qt::black) : palette().button().color());
  if (lines_.empty()) return;
  p.setFont(font());
  const QFontMetrics fm(font());
  // The layout is counted in average character widths, at least 1 pixel each. With a width of 7, a
  // height of 16 and a form 300 wide, labels are right-aligned between x 7 and 126, values start
  // at 133 with 167 pixels left, and the lines begin at 4, 22, 40.
  const int w = std::max(1, fm.averageCharWidth());
  const int h = fm.height();
  int top = h / 4;
  for (const auto& [label, value] : lines_) {
    p.setPen(QColor(127, 127, 127));
    p.drawText(QRect(w, top, 17 * w, h), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(label));
    p.setPen(dark ? QColor(227, 227, 227) : QColor(Qt::black));
    p.drawText(QRect(19 * w, top, width() - 19 * w, h), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(value));
    top += h + 2;
  }
}

// Day 32 lies past the end of every month, so lastBound_ closes the range without working out the
// month's length. The two settings are read once, so a later change of them reaches only a browser
// built afterwards.
CFrmDocBrowser::CFrmDocBrowser(std::int32_t firmId, const FirmRecord& firm, int year, int month,
                               int kind)
    : CBrowser2(platform::win::JoinPath(GetDatabaseFolder(), "dokumenty.pal")),
      firmId_(firmId),
      firm_(firm),
      year_(year),
      month_(month),
      kind_(kind),
      firstBound_(MakePackedDate(year, month, 1)),
      lastBound_(MakePackedDate(year, month, 32)) {
  showEntryNumbers_ = TheAppState().settings.numsInColumn != 0;
  netPercent_ = TheAppState().settings.halfNetCars != 0;
  row_.registerKind = kind;
  row_.firstBound = firstBound_;
  row_.netPercent = netPercent_;
  rowMenuId = 406;
}

CFrmDocBrowser::~CFrmDocBrowser() {
  t_.Close();
  ref_.Release();
}

bool CFrmDocBrowser::Open(int entryFlag, const std::string& layoutName, QWidget* parent,
                          int paneId) {
  WaitCursor wait;
  entryFlag_ = entryFlag;
  if (!LoadDocumentMonth(firmId_, kind_, year_, month_, month_ctx_)) return false;
  try {
    OpenFirmDatabase(ref_, firmId_);
    t_.Open(*ref_.GetDatabase());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // Comes last, because the list reads its rows through the tables opened above.
  return Create(layoutName, parent, paneId, QRect());
}

bool CFrmDocBrowser::OnCreate() {
  if (!CBrowser2::OnCreate()) return false;
  for (const DocColumnDef& def : DocColumnsOfKind(kind_, showEntryNumbers_)) {
    // The lambda captures this and reads current_ and row_, so a column must not be used after the
    // browser is gone, and FetchRow must have run for the row shown.
    auto column = std::make_unique<DocCol>(
        def.column, def.check, [this](DocColumn c) { return DocCellText(c, current_, row_); });
    AdoptColumn(std::move(column), def.id, def.title, def.width, def.right ? 1 : 0);
  }
  return true;
}

void CFrmDocBrowser::SetFirm(const FirmRecord& firm) {
  // The record is kept twice: firm_ feeds the form's labels, month_ctx_ goes to the document
  // dialogs. Both must change together.
  firm_ = firm;
  month_ctx_.firm = firm;
  // Refreshed after a change of the firm's KSeF environment: the document
  // dialogs opened from now on work in the new one.
  month_ctx_.context.ksefEnvironment = firm.demo1;
  Refill();
}

// Reads the record afresh and takes over just the number format; firm_ stays as it was, and after
// a failed load so does the old format.
void CFrmDocBrowser::ReadNumberFormat() {
  FirmRecord firm;
  if (firm.Load(firmId_)) month_ctx_.context.numberFormat = firm.NumberFormat();
}

bool CFrmDocBrowser::InMonth() const {
  const PackedDate d = CurrentDocDate(const_cast<dao::CdbRecordset&>(t_.ledger));
  return d >= firstBound_ && d <= lastBound_;
}

// Seeks the first date on or after day 1, then checks the upper bound, since in an empty month the
// seek lands on a later row: for an empty March it may stop at 2 April, which gives false. GoLast
// does the same from the other end.
bool CFrmDocBrowser::GoFirst() {
  try {
    t_.ledger.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(firstBound_))});
    return !t_.ledger.GetNoMatch() && CurrentDocDate(t_.ledger) <= lastBound_;
  } catch (const dao::CdbException& e) {
    TellDamaged(e);
    return false;
  }
}

bool CFrmDocBrowser::GoLast() {
  try {
    t_.ledger.Seek("<=", {dao::Variant::Long(static_cast<std::int32_t>(lastBound_))});
    return !t_.ledger.GetNoMatch() && CurrentDocDate(t_.ledger) >= firstBound_;
  } catch (const dao::CdbException& e) {
    TellDamaged(e);
    return false;
  }
}

// Stepping off the month returns false but leaves the cursor on the row beyond it or at the end;
// IsPositionValid brings it back inside.
bool CFrmDocBrowser::GoNext() {
  try {
    if (t_.ledger.GetEOF()) return false;
    t_.ledger.MoveNext();
    return !t_.ledger.GetEOF() && CurrentDocDate(t_.ledger) <= lastBound_;
  } catch (const dao::CdbException& e) {
    TellDamaged(e);
    return false;
  }
}

bool CFrmDocBrowser::GoPrev() {
  try {
    if (t_.ledger.GetBOF()) return false;
    t_.ledger.MovePrevious();
    return !t_.ledger.GetBOF() && CurrentDocDate(t_.ledger) >= firstBound_;
  } catch (const dao::CdbException& e) {
    TellDamaged(e);
    return false;
  }
}

bool CFrmDocBrowser::IsPositionValid() {
  try {
    dao::CdbRecordset& rs = t_.ledger;
    // Empty when last read: a seek sees documents saved since by a command
    // of the window (an import) through its own tables.
    if (rs.GetBOF() && rs.GetEOF()) return GoFirst();
    // The single flags are tested after the pair, because an empty recordset has both set. Past
    // the end the month's last row is taken, before the beginning its first.
    if (rs.GetEOF()) return GoLast();
    if (rs.GetBOF()) return GoFirst();
    const PackedDate d = CurrentDocDate(rs);
    if (d < firstBound_) return GoFirst();
    if (d > lastBound_) return GoLast();
    return true;
  } catch (const dao::CdbException& e) {
    // 3021 is DAO's "No current record": there is no row to stand on, so false is returned without
    // a message.
    if (e.Number() == dao::err::kDamaged)
      TellDamaged(e);
    else if (e.Number() != 3021)
      ShowDaoError(e);
    return false;
  }
}

// Shows only damage errors, and not the one shown last. Other numbers return at once, so callers
// that want those shown test the number first and call ShowDaoError themselves.
void CFrmDocBrowser::TellDamaged(const dao::CdbException& e) {
  if (e.Number() != dao::err::kDamaged || e.Description() == toldDamage_) return;
  toldDamage_ = e.Description();
  ShowDaoError(e);
}

void CFrmDocBrowser::FetchRow() {
  // Cleared first, so a read that fails below doesn't leave the amounts or entry number of the row
  // before.
  row_.net = row_.vat = CAmount();
  row_.entryNumber = 0;
  try {
    current_.ReadLedgerRow(t_.ledger, false);
    std::uint8_t mark = 0;
    // Has its own handler, so a mark that can't be read counts as 0 and the rest of the row is
    // still worked out.
    try {
      ReadFieldByte(t_.ledger, "pal", &mark);
    } catch (const dao::CdbException&) {
      mark = 0;
    }
    current_.pal = mark;
    ComputeRowAmounts(current_, kind_, row_.net, row_.vat);
    if (showEntryNumbers_ && CountsInBook(current_) && !current_.kaso_pit) {
      // The seek accepts the next higher id too, so the id found is compared. With document 57 and
      // entries only for 60 it lands on 60, and the entry number stays 0.
      t_.pkpir.Seek(">=", {dao::Variant::Long(current_.ID)});
      if (!t_.pkpir.GetNoMatch()) {
        std::int32_t id = 0;
        ReadFieldAsLong(t_.pkpir, "doc_id", &id);
        if (id == current_.ID) ReadFieldAsLong(t_.pkpir, "reg_no", &row_.entryNumber);
      }
    }
  } catch (const dao::CdbException& e) {
    if (e.Number() == dao::err::kDamaged)
      TellDamaged(e);
    else
      ShowDaoError(e);
  }
}

void CFrmDocBrowser::AfterFill() { BuildFormLines(); }

void CFrmDocBrowser::OnNoRows() {
  current_ = DocRecord();
  if (form_) {
    form_->Clear();
    form_->update();
  }
}

void CFrmDocBrowser::BuildFormLines() {
  if (!form_) return;
  form_->Clear();
  if (!HasRows()) {
    form_->update();
    return;
  }
  try {
    const std::array<std::string, 3> purchase = PurchaseNumbersTexts(t_.inputVat, current_);
    for (int i = 0; i < GetColumnCount(); ++i) {
      const CColumn2* col = GetColumn(i);
      const std::string& title = col->title;
      // Lines are chosen by column title, in column order. A title renamed in the column
      // definitions falls to the last branch, which repeats the cell's text.
      if (title == "Ks" || title == "Ew") {
        form_->AddLine(title + ":",
                       current_.inBook ? BookEntriesText(t_.pkpir, current_.ID) : std::string());
      } else if (title == "RS") {
        form_->AddLine(
            "RS:", current_.IsOrdinarySale() ? SalesLinesText(t_.sr, current_.ID) : std::string());
      } else if (title == "RZ") {
        form_->AddLine("RZ:", purchase[0]);
      } else if (title == "RŚT") {
        form_->AddLine("RŚT:", purchase[1]);
      } else if (title == "RZB") {
        form_->AddLine("RZB:", purchase[2]);
      } else if (title == "KSeF") {
        form_->AddLine(firm_.demo1 ? "Nr KSeF-demo:" : "Nr KSeF:", current_.ref);
      } else {
        form_->AddLine(title + ":", col->GetText());
      }
    }
    if (current_.group == 6) form_->AddLine("Opis kosztu B+R:", current_.RD);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  form_->update();
}

bool CFrmDocBrowser::SetRowMarking(unsigned char mark) {
  try {
    // DAO wants Edit before a field is set and Update to store it. current_ follows only once
    // Update has succeeded, so it never shows a mark that wasn't saved.
    t_.ledger.Edit();
    SetFieldByte(t_.ledger, "pal", mark);
    t_.ledger.Update();
    current_.pal = mark;
    return true;
  } catch (const dao::CdbException& e) {
    t_.ledger.CancelUpdate();
    ShowDaoError(e);
    return false;
  }
}

void CFrmDocBrowser::EditCurrent() { EditDocument(); }

void CFrmDocBrowser::NewDocument(bool copy) {
  if (copy && !HasRows()) return;
  RunDocumentDialog(month_ctx_, t_, copy ? DocumentDialogMode::Copy : DocumentDialogMode::New,
                    nullptr, entryFlag_ != 0 && month_ctx_.context.settings.postingFirst,
                    rememberedCommand_, this);
  Refill();
}

void CFrmDocBrowser::EditDocument() {
  if (!HasRows()) return;
  ::EditDocument(month_ctx_, t_, this);
  Refill();
}

void CFrmDocBrowser::DeleteDocument() {
  if (!HasRows()) return;
  ::DeleteDocument(t_, firmId_, [] { return MsgBoxId(61246, MB_YESNO | MB_ICONSTOP) == IDYES; });
  Refill();
}

void CFrmDocBrowser::ClearMonthMarkings() {
  if (MsgBox("Usunięte zostaną oznaczenia barwne wszystkich zapisów z miesiąca",
             MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  try {
    // BETWEEN includes both bounds, the same day 1 to day 32 that limit the cursor. With
    // dbFailOnError DAO raises an error and rolls the update back instead of passing over rows it
    // can't change.
    t_.db.Execute("UPDATE Ledger SET pal = 0 WHERE DocDate BETWEEN ? AND ?",
                  dao::dbFailOnError | dao::dbSeeChanges,
                  {dao::Variant::Long(static_cast<std::int32_t>(firstBound_)),
                   dao::Variant::Long(static_cast<std::int32_t>(lastBound_))});
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  Refill();
}

// The browser comes back without a parent; Open supplies one, and until then the caller owns it.
CFrmDocBrowser* MakeDocBrowser(int kind, std::int32_t firmId, const FirmRecord& firm, int year,
                               int month) {
  switch (kind) {
    case regkind::kLumpSum:
      return new CF1DocBro(firmId, firm, year, month);
    case regkind::kLumpSumVat:
      return new CF2DocBro(firmId, firm, year, month);
    case regkind::kBook:
      return new CF3DocBro(firmId, firm, year, month);
    default:
      return new CF4DocBro(firmId, firm, year, month);
  }
}
