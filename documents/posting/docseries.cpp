#include "documents/posting/docseries.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/app/desktop.h"
#include "base/dates/calendar.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "documents/closing/monthclosing.h"
#include "documents/posting/postingsets.h"
#include "documents/record/docschanged.h"
#include "documents/rows/bookentries.h"
#include "firms/figurechanges.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

namespace {

// The progress of a save: a window from four documents on, else the wait
// cursor.
class SaveProgress {
 public:
  explicit SaveProgress(int count) {
    if (count < 4) {
      wait_ = std::make_unique<WaitCursorScope>();
      return;
    }
    window_ = CreateStepProgress();
    window_->SetText("Zapisywanie dokumentów...");
    window_->SetRange(count);
    window_->SetPos(0);
  }
  void Step() {
    if (window_) window_->SetPos(++pos_);
  }
  void Numbering() {
    if (!window_) return;
    pos_ = 0;
    window_->SetText("Numerowanie dokumentów...");
    window_->SetRange(4);
    window_->SetPos(0);
  }

 private:
  std::unique_ptr<WaitCursorScope> wait_;
  std::unique_ptr<StepProgress> window_;
  int pos_ = 0;
};

}  // namespace

DocSeries::DocSeries(DocTables& tables, int registerKind, std::int32_t firmId, int year, int month,
                     bool autoSave, PackedDate firstLimit, PackedDate secondLimit)
    : t_(tables),
      registerKind_(registerKind),
      firmId_(firmId),
      year_(year),
      month_(month),
      autoSave_(autoSave),
      firstLimit_(firstLimit),
      secondLimit_(secondLimit) {}

bool DocSeries::Add(const DocRecord& record, const std::vector<RegisterLine>& lines,
                    std::span<const DocPayment> payments) {
  std::unique_ptr<SeriesEntry> entry;
  try {
    entry = std::make_unique<SeriesEntry>(
        SeriesEntry{record, lines, std::vector<DocPayment>(payments.begin(), payments.end())});
  } catch (const std::bad_alloc&) {
    // Kept as a missing entry: the save refuses the whole series rather than
    // write it without this document.
  }
  entries_.push_back(std::move(entry));
  if (autoSave_ && Count() >= batchSize_) return Save();
  return true;
}

bool DocSeries::Save() {
  savedIds_.clear();
  if (entries_.empty()) return true;
  SaveProgress progress(Count());
  bool saved = false;

  if (std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return !e; })) {
    MsgBox("Błąd zapisu serii dokumentów", MB_ICONERROR);
    BroadcastDocumentsChanged(firmId_);
    return false;
  }
  // A document with a figure past the amount's range would leave its book
  // row and register lines without an amount.
  for (const auto& e : entries_)
    if (const std::string figure = e->record.FigurePastRange(); !figure.empty()) {
      MsgBox(FigurePastRangeText(e->record, figure) + "\nDokumenty nie zostały zapisane.",
             MB_OK | MB_ICONSTOP);
      BroadcastDocumentsChanged(firmId_);
      return false;
    }
  for (const auto& e : entries_)
    if (const std::string refusal = e->record.SaveRefusal(registerKind_); !refusal.empty()) {
      MsgBox(refusal + "\nDokumenty nie zostały zapisane.", MB_OK | MB_ICONSTOP);
      BroadcastDocumentsChanged(firmId_);
      return false;
    }
  // Every month the documents go to must be open.
  std::vector<std::uint32_t> months;
  for (const auto& e : entries_) {
    const std::uint32_t m = e->record.DocDate >> 8;
    if (std::find(months.begin(), months.end(), m) == months.end()) months.push_back(m);
  }
  for (std::uint32_t m : months)
    if (!CheckMonthOpenForDocuments(t_.db, static_cast<int>(m >> 8), static_cast<int>(m & 0xFF),
                                    kMsgMonthClosedForNew)) {
      BroadcastDocumentsChanged(firmId_);
      return false;
    }

  PostingSets sets;
  sets.Clear(firmId_);
  sets.holdNewRows = true;
  std::vector<std::int32_t> ids;
  std::vector<std::uint8_t> lastRow;
  try {
    DocTransaction tx;
    for (const auto& entry : entries_) {
      // The entry stays as typed until the commit: the save works on a copy.
      DocRecord r = entry->record;
      // A day beyond its month is cut to the month's length; the month is the
      // document's own (a batch posting mixes months).
      int days = DaysInMonth(PackedYear(r.DocDate), PackedMonth(r.DocDate));
      if (!days) days = DaysInMonth(year_, month_);
      r.Normalize(registerKind_, days, false);
      r.ComputeRegisterMarks(registerKind_);
      t_.ledger.AddNew();
      if (!r.WriteLedgerRow(t_.ledger, entry->payments, true)) {
        t_.ledger.CancelUpdate();
        dao::ThrowDaoError(dao::err::kInvalidArgument);
      }
      t_.ledger.Update();
      lastRow = t_.ledger.GetLastModified();
      t_.ledger.SetBookmark(lastRow);
      r.ID = t_.ledger.GetField("ID").lVal();
      ids.push_back(r.ID);
      SaveDocPayments(t_.docPay, r.ID, entry->payments, false);

      if (r.CountsInEventMonth()) sets.dirty.AddDate(r.DocDate);
      if (r.group != 1 && HasPurchaseMarks(r)) {
        if (KeepsNumbersInLedger(r))
          AddLedgerPurchasePositions(r, sets);
        else
          for (const RegisterLine& line : MergedByDate(entry->lines))
            AddPurchaseLine(t_, r, line, sets);
      } else if (r.group == 1) {
        for (const RegisterLine& line : entry->lines) AddSalesLine(t_, r, line, sets);
      }
      AddBookRows(t_, r, BuildBookEntries(r, firstLimit_, secondLimit_, entry->payments), sets);
      progress.Step();
    }
    progress.Numbering();
    sets.Apply(t_, [&] { progress.Step(); });
    tx.Commit();
    saved = true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
  }
  if (saved) {
    entries_.clear();
    savedIds_ = std::move(ids);
    TellSourceFiguresChanged(true, firmId_, sets.dirty.months());
    try {
      t_.ledger.SetBookmark(lastRow);
    } catch (const dao::CdbException&) {
      // The list finds its own row when it refills.
    }
  }
  BroadcastDocumentsChanged(firmId_);
  return saved;
}
