/*
 * Lists a firm's rows of pit4_zal in a window and lets the user add, change and delete them.
 * OpenZalPit4Window finds or creates the window, whose list keeps the last fetched row in a buffer
 * that the columns and the editing commands read. An edit runs from that row through the dialog to
 * StorePit4Advance, and then the list is placed on the month again. Months travel as serial month
 * numbers and payment dates in packed form; only the controls and columns turn them into text.
 */
#include "employertax/ui/zalpit4.h"

#include <QComboBox>
#include <QFormLayout>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/column2.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/monthcombo.h"
#include "baseui/ui/controls/staticctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/helpers/menuresources.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/ui/uikit.h"
#include "payroll/records/recordfields.h"
#include "shell/firms/firmwindows.h"

namespace dao = platform::dao;

namespace {

// Runs for every window constructed; the early return keeps the menu registered once.
void RegisterZalPit4Menu() {
  if (HasMenuResource(ZalPit4MDI::kMenuId)) return;
  RegisterMenuResource(ZalPit4MDI::kMenuId, {{0,
                                              QStringLiteral("&Zaliczki"),
                                              {{ID_LIST_NEW, QStringLiteral("&Dopisz..."), {}},
                                               {ID_LIST_EDIT, QStringLiteral("&Edytuj..."), {}},
                                               {ID_LIST_DELETE, QStringLiteral("&Usuń"), {}},
                                               {0, {}, {}},
                                               {ID_BROWSER_FIND, QStringLiteral("&Szukaj..."), {}},
                                               {ID_BROWSER_FIND_NEXT, QStringLiteral("Szukaj dalej"), {}},
                                               {0, {}, {}},
                                               {ID_LIST_CLOSE, QStringLiteral("&Zamknij"), {}}}}});
}

}  // namespace

ZalPit4Bro::ZalPit4Bro(std::int32_t firmId) : firmId_(firmId) {}

ZalPit4Bro::~ZalPit4Bro() = default;

bool ZalPit4Bro::OnCreate() {
  if (!CBrowser2::OnCreate()) return false;
  try {
    rs_ = OpenFirmTable(db_, firmId_, "pit4_zal", "PrimaryKey", 0);
    // Starts the list on the latest month. BOF and EOF together mean an empty table, where
    // MoveLast would raise an error.
    if (!(rs_.GetBOF() && rs_.GetEOF())) rs_.MoveLast();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // The column functions read row_, not the recordset, so FetchRow has to load a row before its
  // cells are formatted.
  AdoptColumn(std::make_unique<FnColumn>([this] { return CMonth::FromMonthIndex(static_cast<std::uint16_t>(row_.month)).Format(); }),
              1, "Za miesiąc", 50, 0);
  AdoptColumn(std::make_unique<FnColumn>([this] { return FormatPackedDate(row_.payDate); }), 2, "Data wpłaty", 64, 0);
  AdoptColumn(std::make_unique<FnColumn>([this] { return Pit4AdvanceWayText(row_.way); }), 3, "Sposób wpłaty", 80, 0);
  return true;
}

void ZalPit4Bro::FetchRow() {
  std::int16_t month = 0;
  std::uint8_t way = 0;
  ReadFieldShort(rs_, "mth", &month);
  ReadFieldByte(rs_, "way", &way);
  row_.month = month;
  row_.payDate = ReadPackedDate(rs_, "pay_date");
  row_.way = way;
}

void ZalPit4Bro::EditCurrent() {
  // An unset std::function throws when called, hence the test; ZalPit4MDI sets it in its
  // constructor.
  if (onEdit) onEdit();
}

void ZalPit4Bro::ShowMonth(int month) {
  try {
    // Finds the month or the first later one; with none later it falls back to the last row. With
    // months 10 and 12 stored, 11 shows 12, and 13 shows 12 too. The search relies on the
    // PrimaryKey index chosen in OnCreate.
    rs_.Seek(">=", {dao::Variant(static_cast<std::int16_t>(month))});
    if (rs_.GetNoMatch() && !(rs_.GetBOF() && rs_.GetEOF())) rs_.MoveLast();
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  Refill();
  viewport()->update();
}

ZalPit4MDI::ZalPit4MDI(std::int32_t firmId, std::string firmName)
    : firmId_(firmId), firmName_(std::move(firmName)), browser_(new ZalPit4Bro(firmId)) {
  // The menu resource has to exist before BuildMenus looks it up by id.
  RegisterZalPit4Menu();
  BuildMenus(kMenuId);
  SetBrowser(browser_);
  browser_->onEdit = [this] { EditRecord(); };
}

ZalPit4MDI::~ZalPit4MDI() = default;

bool ZalPit4MDI::Create(const std::string& tabName) {
  const std::string title = "Wpłaty zaliczek za pracowników " + firmName_;
  if (!CreateList(title, "ZalPIT4", kMenuId)) return false;
  SetCaption(title, (CurrentTabCaptionOptions().kindWord ? "Zaliczki za pracowników " : "") + tabName);
  browser_->setFocus();
  return true;
}

std::string ZalPit4MDI::GetInstanceKey() const { return ZalPit4WindowKey(firmId_); }

// Serves both adding and changing; changing needs a current row, adding does not.
void ZalPit4MDI::Edit(bool isNew) {
  if (!RightAllowed(2, 1, firmId_)) return;
  const Pit4AdvanceRow* current = browser_->Current();
  if (!isNew && !current) return;
  // Taken before the dialog runs, because current points into the list's row buffer, which any
  // later fetch overwrites. -1 marks a new row for StorePit4Advance.
  const int oldMonth = isNew ? -1 : current->month;
  // The proposal builds on the current row, or on null for an empty list. On 14 March 2025 an
  // empty list gives February paid on 14.03.2025; with February current it gives March paid on
  // 20.04.2025.
  ZalPit4Dlg dlg(isNew ? ProposePit4Advance(current, GetToday().ToPacked()) : *current, this);
  if (dlg.DoModal() != IDOK) return;
  // A refused row, such as a month already entered, leaves the list as it was.
  if (!StorePit4Advance(firmId_, dlg.row, oldMonth)) return;
  browser_->ShowMonth(dlg.row.month);
}

void ZalPit4MDI::AddRecord() { Edit(true); }
void ZalPit4MDI::EditRecord() { Edit(false); }

void ZalPit4MDI::DeleteRecord() {
  if (!RightAllowed(2, 1, firmId_)) return;
  const Pit4AdvanceRow* current = browser_->Current();
  if (!current) return;
  // The second button, No, is the default, so a bare Enter deletes nothing.
  if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return;
  // Copied, since ShowMonth refills the buffer behind current. After the deletion the list stands
  // on the next month, or on the last one if none follows.
  const int month = current->month;
  if (DeletePit4Advance(firmId_, month)) browser_->ShowMonth(month);
}

ZalPit4Dlg::ZalPit4Dlg(const Pit4AdvanceRow& start, QWidget* parent) : BaseDlg(kTemplateId, 3, parent), row(start) {
  setWindowTitle(QStringLiteral("Wpłata zaliczki"));
  auto* form = new QFormLayout(Body());
  month_ = new CMonthCombo(Body());
  date_ = new CDateCombo(Body());
  way_ = new QComboBox(Body());
  // The item index is the stored way itself, so the items must keep the order 0, 1, 2.
  for (int w = 0; w < 3; ++w) way_->addItem(QString::fromStdString(Pit4AdvanceWayText(w)));
  const struct {
    QWidget* control;
    int id;
    const char* caption;
  } rows[] = {{month_, kMonthCombo, "Za &miesiąc:"}, {date_, kDateCombo, "&Data wpłaty:"}, {way_, kWayCombo, "&Sposób wpłaty:"}};
  for (const auto& r : rows) {
    SetCtrlId(r.control, r.id);
    auto* label = new Label(QString::fromUtf8(r.caption), true, Body());
    label->setBuddy(r.control);
    form->addRow(label, r.control);
  }
  connect(month_, &CMonthCombo::editChange, this, [this] { OnMonthChange(); });
}

ZalPit4Dlg::~ZalPit4Dlg() = default;

bool ZalPit4Dlg::OnInitDialog() {
  const bool result = BaseDlg::OnInitDialog();
  month_->SetMonth(CMonth::FromMonthIndex(static_cast<std::uint16_t>(row.month)));
  // Set after the month: if SetMonth raises editChange, OnMonthChange replaces the date with the
  // due date, and the row's own date must win.
  date_->SetDate(CDate(row.payDate));
  // A stored way above 2 has no item and is shown as the first.
  way_->setCurrentIndex(row.way <= 2 ? row.way : 0);
  return result;
}

// Every complete month typed replaces the date, even one entered by hand: 02.2025 gives
// 20.03.2025. A half-typed or empty month leaves the date alone.
void ZalPit4Dlg::OnMonthChange() {
  if (!month_->IsValid() || month_->IsEmpty()) return;
  date_->SetDate(CDate(Pit4AdvanceDueDate(month_->GetMonth().ToSerial())));
}

// Loading is done in OnInitDialog, so only saving works here. False keeps the dialog open with the
// focus on the faulty field, and row is changed only after both checks pass.
bool ZalPit4Dlg::DoDataExchange(bool save) {
  if (!save) return true;
  if (!month_->IsValid() || month_->IsEmpty()) {
    MsgBoxId(65228, MB_OK | MB_ICONEXCLAMATION);
    month_->setFocus();
    return false;
  }
  if (!date_->IsValid() || date_->IsEmpty()) {
    MsgBoxId(61223, MB_OK | MB_ICONEXCLAMATION);
    date_->setFocus();
    return false;
  }
  row.month = month_->GetMonth().ToSerial();
  row.payDate = date_->GetDate().ToPacked();
  // A combo box without a selection reports -1, which is stored as 0.
  row.way = static_cast<std::uint8_t>(way_->currentIndex() < 0 ? 0 : way_->currentIndex());
  return true;
}

// GetInstanceKey and OpenZalPit4Window must build the same key, or a firm's open window would not
// be found again. Firm 7 gives "ZalPIT4:7".
std::string ZalPit4WindowKey(std::int32_t firmId) { return "ZalPIT4:" + std::to_string(firmId); }

void OpenZalPit4Window(std::int32_t firmId, const std::string& firmName, const std::string& tabName) {
  if (ActivateFrame(FindChildFrame(CChildFrame::kOther, ZalPit4WindowKey(firmId)))) return;
  auto* window = new ZalPit4MDI(firmId, firmName);
  // A window that could not be created is not kept, so it is deleted here.
  if (!window->Create(tabName)) delete window;
}
