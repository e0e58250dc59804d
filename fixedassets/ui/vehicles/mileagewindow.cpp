/*
 * Lists the trips of one registration in one month, lets the user add, edit, delete, copy, paste
 * and print them, and keeps their sum in the status bar. The browser holds the key, the rate
 * calendar and the table, which range_ narrows to the month; the frame turns commands into dialogs
 * and writes on that table. Adding, editing and pasting all end in Write, while deleting goes
 * through DeleteCurrentRow. The total is summed from the table on creation and after a change of
 * rates; in between, each successful change only adds its difference. onTotalChanged carries every
 * new total to the label.
 */
#include "fixedassets/ui/vehicles/mileagewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/dates/calendar.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/helpers/qtext.h"
#include "database/pool/dbhelpers.h"
#include "firms/ui/uikit.h"
#include "fixedassets/ui/vehicles/tripdlg.h"
#include "fixedassets/ui/windowkit.h"
#include "fixedassets/vehicles/mileageprint.h"
#include "fixedassets/vehicles/writerow.h"
#include "shell/firms/firmwindows.h"

namespace dao = platform::dao;

namespace {

bool ClipboardHasEntry() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasFormat(QString::fromLatin1(MileageEntry::kMimeType));
}

}  // namespace

CEwPrzBro::CEwPrzBro(MileageRecordKey key, std::int16_t kind) : key_(std::move(key)), kind_(kind) {}

// The order matters: the calendar and the firm's database must be ready first, because OpenTable
// reads through ref_ and ComputeTotal needs both. A failure at any step but the total refuses the
// window.
bool CEwPrzBro::OnCreate() {
  if (!calendar_.Fill(kind_, key_.FirstDay(), key_.LastDay())) return false;
  try {
    OpenFirmDatabase(ref_, key_.firmId);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (!RecordBrowser::OnCreate()) return false;
  ComputeTotal();
  return true;
}

bool CEwPrzBro::OpenTable(dao::CdbRecordset& rs) {
  try {
    rs = OpenMileageTable(*ref_.GetDatabase());
    // The range is built on the recordset just assigned, so it has to follow the opening. If
    // either step throws, the browser reports failure.
    range_.emplace(rs, key_.registration, key_.FirstDay(), key_.LastDay());
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void CEwPrzBro::AddColumns() {
  AddColumn(
      1, "Dn.", 16, [this] { return std::to_string(PackedDay(current.date)); }, 1);
  AddColumn(2, "Trasa wyjazdu", 152, [this] { return current.route; });
  AddColumn(3, "Cel wyjazdu", 160, [this] { return current.purpose; });
  AddColumn(
      4, "Dystans", 40, [this] { return std::to_string(current.distance); }, 1);
  AddColumn(
      5, "Stawka", 32, [this] { return current.rate.FormatEx(true, 4, false, false, true); }, 1);
  AddColumn(
      6, "Wartość", 48, [this] { return current.value.FormatEx(true, 2, true, false, true); }, 1);
}

void CEwPrzBro::FetchRow() {
  try {
    // range_ stays empty until OpenTable has succeeded, and then there is nothing to read.
    if (range_) range_->Read(current, calendar_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
}

// Moving and the validity test go through range_ instead of the bare recordset, so that the list
// stops at the month's edges and not at those of the table.
bool CEwPrzBro::IsPositionValid() { return range_ && rs_.IsOpen() && range_->PositionValid(); }
bool CEwPrzBro::GoFirst() { return range_ && range_->First(); }
bool CEwPrzBro::GoLast() { return range_ && range_->Last(); }
bool CEwPrzBro::GoPrev() { return range_ && range_->Prev(); }
bool CEwPrzBro::GoNext() { return range_ && range_->Next(); }

// Sums the month through a recordset of its own, so the cursor of the list stays where it is.
// After an error the total becomes null instead of keeping an outdated sum, and the callback runs
// in both cases.
void CEwPrzBro::ComputeTotal() {
  try {
    dao::CdbRecordset f1 = OpenMileageTable(*ref_.GetDatabase());
    total = MonthTotal(f1, key_, calendar_);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    total = CAmount::Null();
  }
  if (onTotalChanged) onTotalChanged();
}

void CEwPrzBro::AdjustTotal(CAmount by) {
  total += by;
  if (onTotalChanged) onTotalChanged();
}

void CEwPrzBro::Recompute() {
  // Cleared first so that entries of the old rates do not remain beside the new ones. The total
  // and the shown rows depend on the calendar and therefore come after it.
  calendar_.Clear();
  calendar_.Fill(kind_, key_.FirstDay(), key_.LastDay());
  ComputeTotal();
  ShowRow(CurrentBookmark());
}

CEwPrzMDI::CEwPrzMDI(MileageRecordKey key, std::int16_t kind, std::int32_t ownerId,
                     std::string firmName)
    : CAssetListFrame(kMsgFind),
      browser_(new CEwPrzBro(std::move(key), kind)),
      ownerId_(ownerId),
      firmName_(std::move(firmName)) {}

bool CEwPrzMDI::Create(const std::string& title) {
  using namespace mileagecmd;
  // Both callbacks are set before the table is created, so a total computed during creation
  // already finds its listener.
  browser_->onEditCurrent = [this] { OnCommand(kEdit); };
  browser_->onTotalChanged = [this] { ShowTotal(); };
  const TableWindow window{
      .menuId = kMenuId,
      .menu = {TableMenu({.afterDelete = {{kCopy, QStringLiteral("Kopiuj\tCtrl+C"), {}},
                                          {kPaste, QStringLiteral("Wklej\tCtrl+V"), {}},
                                          {0, {}, {}},
                                          {kPrint, QStringLiteral("&Drukuj...\tCtrl+P"), {}}}}),
               TransferPopup()},
      .keys = {{QStringLiteral("Ctrl+C"), kCopy},
               {QStringLiteral("Ctrl+V"), kPaste},
               {QStringLiteral("Ctrl+P"), kPrint}},
      .layoutName = "Ewid. przeb.",
      .documentName = QStringLiteral("Ewidencja przebiegu")};
  if (!CreateTable(window, browser_, title, [this] { AddStatusBar(); })) return false;
  // A total announced before the status bar existed was dropped by ShowTotal, so it is shown once
  // more now.
  ShowTotal();
  return true;
}

// A stretching empty pane, "Suma:" and the total.
void CEwPrzMDI::AddStatusBar() {
  auto* bar = new QStatusBar(widget());
  bar->setSizeGripEnabled(false);
  bar->addWidget(new QLabel(bar), 1);
  bar->addPermanentWidget(new QLabel(QStringLiteral("Suma:"), bar));
  totalPane_ = new QLabel(bar);
  totalPane_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totalPane_->setMinimumWidth(fontMetrics().averageCharWidth() * 14);
  bar->addPermanentWidget(totalPane_);
  // The bar goes below the list, as the last item of the vertical layout.
  if (auto* layout = qobject_cast<QVBoxLayout*>(widget()->layout())) layout->addWidget(bar);
}

void CEwPrzMDI::ShowTotal() {
  if (totalPane_) totalPane_->setText(Q(browser_->total.FormatEx(true, 2, true, false, true)));
}

// Built by the same function as the key in OpenMileageRecord; the two must agree for an open
// window to be found again.
std::string CEwPrzMDI::GetInstanceKey() const {
  const MileageRecordKey& k = browser_->Key();
  return MileageWindowKey(k.firmId, k.year, k.month, k.registration);
}

bool CEwPrzMDI::IsCommandEnabled(int id) const {
  using namespace mileagecmd;
  switch (id) {
    case kCopy:
    case kPrint:
      return HasRows();
    case kPaste:
      // Pasting depends on the clipboard alone, so it also works in a month without trips.
      return ClipboardHasEntry();
    default:
      return CAssetListFrame::IsCommandEnabled(id);
  }
}

void CEwPrzMDI::OnCommand(int id) {
  using namespace mileagecmd;
  // Tested again here because Copy reads the current row without checking that there is one.
  if (!IsCommandEnabled(id)) return;
  switch (id) {
    case kCopy:
      return Copy();
    case kPaste:
      return Paste();
    case kPrint:
      return Print();
    default:
      CListFrame::OnCommand(id);
  }
}

bool CEwPrzMDI::IsSought(qintptr, qintptr lParam) const {
  // lParam carries a pointer, so the key it points to must live until the call returns; null
  // matches no window.
  const auto* key = reinterpret_cast<const MileageRecordKey*>(lParam);
  return key && *key == browser_->Key();
}

bool CEwPrzMDI::OnFrameMessage(FrameMessageEvent& m) {
  if (m.message != kMsgRatesChanged) return false;
  browser_->Recompute();
  return true;
}

// The value is computed inside the write and handed out only when the row was really written, so
// callers never add an unsaved amount to the total. With isNew false, the table must already stand
// on the row to overwrite.
std::optional<CAmount> CEwPrzMDI::Write(bool isNew, const MileageEntry& entry) {
  CAmount value;
  dao::CdbRecordset& rs = browser_->Table();
  const WriteResult r = WriteRow(&rs, {}, [&] {
    value = WriteTrip(rs, isNew, browser_->Key(), browser_->Kind(), entry, browser_->Calendar());
  });
  if (r != WriteResult::kWritten) return std::nullopt;
  browser_->ShowRow(browser_->CurrentBookmark());
  return value;
}

// Fills the dialog from the entry and changes the entry only on OK, so a cancelled dialog leaves
// it as it was. Without a database it counts as cancelled.
bool CEwPrzMDI::RunTripDialog(MileageEntry& entry) {
  dao::CdbDatabase* db = browser_->Database();
  if (!db) return false;
  const MileageRecordKey& k = browser_->Key();
  CEPDodaj d(*db, k.firmId, k.year, k.month, this);
  d.registration = k.registration;
  d.day = entry.day;
  d.route = entry.route;
  d.purpose = entry.purpose;
  d.distance = entry.distance;
  if (d.DoModal() != IDOK) return false;
  entry.day = static_cast<std::uint8_t>(d.day);
  // Both texts are cut to the width of the clipboard block, so an entry typed here keeps to the
  // same limit as a pasted one.
  entry.route = CutToBlockWidth(d.route, MileageEntry::kTextWidth);
  entry.purpose = CutToBlockWidth(d.purpose, MileageEntry::kTextWidth);
  entry.distance = static_cast<std::uint16_t>(d.distance);
  return true;
}

void CEwPrzMDI::AddRecord() {
  const MileageRecordKey& k = browser_->Key();
  const CDate today = GetToday();
  MileageEntry entry;
  // Proposes today only in the current month: on 17 April the April record starts with day 17, the
  // March record with day 1.
  entry.day = static_cast<std::uint8_t>(
      today.year() == k.year && today.month() == k.month ? today.day() : 1);
  // A failed write opens the dialog again with what was typed.
  while (RunTripDialog(entry)) {
    if (const auto value = Write(true, entry)) {
      browser_->AdjustTotal(*value);
      return;
    }
  }
}

void CEwPrzMDI::EditRecord() {
  if (!HasRows()) return;
  // The old value and the bookmark are taken before the dialog, since the write shows a row again
  // and may replace current.
  const CAmount old = browser_->current.value;
  MileageEntry entry = EntryOfTrip(browser_->current);
  const auto mark = browser_->CurrentBookmark();
  while (RunTripDialog(entry)) {
    try {
      // Repeated before each attempt, because a failed write may have left the cursor on another
      // row and the edit would then overwrite that one.
      if (!mark.empty()) browser_->Table().SetBookmark(mark);
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return;
    }
    if (const auto value = Write(false, entry)) {
      if (!AmountEquals(*value, old)) browser_->AdjustTotal(*value - old);
      return;
    }
  }
}

void CEwPrzMDI::DeleteRecord() {
  // Read before the deletion, after which current may already hold another row.
  const CAmount value = browser_->current.value;
  if (DeleteCurrentRow(*browser_, browser_->Table())) browser_->AdjustTotal(CAmount() - value);
}

void CEwPrzMDI::Copy() {
  const auto bytes = EntryOfTrip(browser_->current).Encode();
  auto* data = new QMimeData;
  // Only the entry's own format is offered, the one that ClipboardHasEntry looks for.
  data->setData(
      QString::fromLatin1(MileageEntry::kMimeType),
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
  // The clipboard takes ownership of the data, so it must not be deleted here.
  QApplication::clipboard()->setMimeData(data);
}

void CEwPrzMDI::Paste() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return;
  const QByteArray bytes = data->data(QString::fromLatin1(MileageEntry::kMimeType));
  PasteBlock(bytes.toStdString());
}

// Returns false when the block cannot be decoded or the write fails. The entry is written under
// this window's key, so a trip copied from another vehicle or month becomes one of this record.
bool CEwPrzMDI::PasteBlock(const std::string& bytes) {
  std::optional<MileageEntry> entry = MileageEntry::Decode(bytes);
  if (!entry) return false;
  const MileageRecordKey& k = browser_->Key();
  // Day 0 names no day either.
  if (entry->day == 0 || entry->day > DaysInMonth(k.year, k.month)) {
    MsgBox("Niewłaściwy numer dnia - przyjmujemy 1.");
    entry->day = 1;
  }
  const auto value = Write(true, *entry);
  if (value) browser_->AdjustTotal(*value);
  return value.has_value();
}

void CEwPrzMDI::Print() {
  const MileageRecordKey& k = browser_->Key();
  std::vector<TripRow> trips;
  try {
    // Reads the month anew through a separate recordset, so printing does not move the cursor of
    // the list. After an error nothing is printed.
    dao::CdbRecordset f1 = OpenMileageTable(*browser_->Database());
    trips = ReadMonthTrips(f1, k, browser_->Calendar());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    browser_->ShowRow(browser_->CurrentBookmark());
    return;
  }
  PrintMileageRecord(k, browser_->Kind(), ownerId_, firmName_, trips);
  browser_->ShowRow(browser_->CurrentBookmark());
}

CEwPrzMDI* OpenMileageRecord(const MileageRecordKey& key, std::int16_t kind, std::int32_t ownerId,
                             const std::string& firmName, const std::string& title) {
  // The arguments after the title are those of the CEwPrzMDI constructor, in its order.
  return OpenOrActivate<CEwPrzMDI>(
      MileageWindowKey(key.firmId, key.year, key.month, key.registration), title, key, kind,
      ownerId, firmName);
}
