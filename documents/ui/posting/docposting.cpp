/*
 * Carries ledger documents through the entry dialog and into a firm's database. LoadDocumentMonth
 * gathers a firm's settings for one month into a DocumentMonth, and RunDocumentDialog and
 * EditDocument build a DocDlg from it. Both work on tables the caller has opened, and the current
 * row of t.ledger is an unspoken argument: a copy or an edit reads its document there, so the row
 * must be sought first. DocumentService adapts this to the report window: it opens the tables
 * itself and turns a database exception into a message and a failure result.
 */
#include "documents/ui/posting/docposting.h"

#include <QApplication>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdocumentservice.h"
#include "base/text/identifiers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/posting/batchposting.h"
#include "documents/posting/docedit.h"
#include "documents/rows/bookentries.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/entry/entrydialogs.h"
#include "firms/periods.h"

namespace dao = platform::dao;

namespace docposting_impl {

// The search runs on a second, read-only recordset, so t.ledger keeps its own index and is moved
// by bookmark. On a miss t.ledger stays where it was.
bool SeekDocument(DocTables& t, std::int32_t id) {
  dao::CdbRecordset rs = t.db.OpenRecordset("Ledger", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("ID");
  rs.Seek("=", {dao::Variant::Long(id)});
  if (rs.GetNoMatch()) return false;
  t.ledger.SetBookmark(rs.GetBookmark());
  return true;
}

class DocumentService : public ReportDocumentService {
 public:
  // NotFound also stands for a database error, which has been shown by then. saved may be null; it
  // is filled when the document can be read again after the edit, otherwise it is left as it was
  // and the result is still Saved.
  EditResult EditDocument(long firmId, long documentId, int modeA, int, int,
                          std::unique_ptr<ReportDocument>* saved) override {
    DocumentMonth month;
    DbRef ref;
    DocTables t;
    try {
      OpenFirmDatabase(ref, static_cast<std::int32_t>(firmId));
      t.Open(*ref.GetDatabase());
      if (!SeekDocument(t, static_cast<std::int32_t>(documentId))) return EditResult::NotFound;
      // This read serves to get DocDate, which selects the month to load; EditDocument reads the
      // whole document again with its lines and payments.
      DocRecord r;
      if (!r.ReadLedgerRow(t.ledger, false)) return EditResult::NotFound;
      if (!LoadDocumentMonth(static_cast<std::int32_t>(firmId), modeA, PackedYear(r.DocDate),
                             PackedMonth(r.DocDate), month))
        return EditResult::NoFirm;
      // The :: picks the free function; without it the name would find this member.
      if (!::EditDocument(month, t, QApplication::activeWindow())) return EditResult::Cancelled;
      // The write may have moved t.ledger, so the document is sought again by its ID before it is
      // copied.
      if (saved && SeekDocument(t, static_cast<std::int32_t>(documentId))) {
        auto copy = std::make_unique<DocRecord>();
        if (copy->ReadLedgerRow(t.ledger, true)) *saved = std::move(copy);
      }
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return EditResult::NotFound;
    }
    return EditResult::Saved;
  }

  // A document that is not a DocRecord is ignored, and the caller gets no result.
  void PostDocument(long firmId, const ReportDocument& document, int modeA, int, int) override {
    if (const auto* r = dynamic_cast<const DocRecord*>(&document))
      ::PostDocument(static_cast<std::int32_t>(firmId), modeA, *r, QApplication::activeWindow());
  }

  // The first document's date gives the year and month of the whole batch: 15 March 2024 makes it
  // 2024 and 3. An empty list counts as success.
  bool PostDocuments(long firmId, int modeA,
                     const std::vector<std::unique_ptr<ReportDocument>>& documents) override {
    if (documents.empty()) return true;
    const auto* first = dynamic_cast<const DocRecord*>(documents.front().get());
    if (!first) return false;
    const int year = PackedYear(first->DocDate);
    const int month = PackedMonth(first->DocDate);
    try {
      // Declared inside the try, so the posting, the tables and the reference are gone before the
      // error message is shown.
      DbRef ref;
      OpenFirmDatabase(ref, static_cast<std::int32_t>(firmId));
      DocTables t;
      t.Open(*ref.GetDatabase());
      BatchPosting posting(t, modeA, static_cast<std::int32_t>(firmId), year, month,
                           GetVatPeriodKind(static_cast<std::int32_t>(firmId), year, month));
      for (const auto& document : documents)
        if (const auto* r = dynamic_cast<const DocRecord*>(document.get())) posting.Post(*r, {});
      return posting.Finish();
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
  }
};

}  // namespace docposting_impl

using namespace docposting_impl;

// Pass a fresh DocumentMonth: the identifying fields are filled even when the firm fails to load,
// and a firm without loadable income tax periods leaves cashPitFirm and secondLimit as they were.
bool LoadDocumentMonth(std::int32_t firmId, int registerKind, int year, int month,
                       DocumentMonth& out) {
  out.firmId = firmId;
  out.registerKind = registerKind;
  out.year = year;
  out.month = month;
  if (!out.firm.Load(firmId)) {
    MsgBox("Brak danych firmy", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int vatKind = GetVatPeriodKind(firmId, year, month);
  EntryContext& c = out.context;
  c.firmId = firmId;
  c.firmNipDigits = DigitsOnly(out.firm.Nip());
  c.year = year;
  c.month = month;
  c.registerKind = registerKind;
  // The two flags overlap: kind 3 sets both, 4 only the cash flag, 2 only the quarterly one, and
  // other kinds neither.
  c.cashVatFirm = vatKind == 3 || vatKind == 4;
  c.quarterlyVat = vatKind == 2 || vatKind == 3;
  PitPeriods pit;
  if (pit.Load(firmId)) {
    // One bit of the form is tested: 5 & 4 is 4 and sets the flag, 3 & 4 is 0 and clears it.
    c.cashPitFirm = (pit.FormForYear(year) & 4) != 0;
    out.secondLimit = pit.FirstRyczaltMonth(year);
  }
  c.rateLocked = out.firm.HasFlag(firmflag::kPrivateRental);
  c.numberFormat = out.firm.NumberFormat();
  c.ksefEnvironment = out.firm.demo1;
  c.settings = LoadEntrySettings();
  out.firstLimit = out.firm.EndDate();
  return true;
}

bool RunDocumentDialog(const DocumentMonth& m, DocTables& t, DocumentDialogMode mode,
                       const DocRecord* preset, bool openPostingMenu, int& rememberedCommand,
                       QWidget* parent) {
  // Checked before anything is loaded or shown; rememberedCommand is then left unchanged.
  if (!CheckMonthOpenForDocuments(t.db, m.year, m.month, kMsgMonthClosedForNew)) return false;
  DocDlg dlg(m.context, &t, m.firstLimit, m.secondLimit, parent);
  DocRecord record;
  std::vector<RegisterLine> lines;
  std::vector<DocPayment> payments;
  if (mode == DocumentDialogMode::Preset && preset) {
    record = *preset;
    dlg.SetMode(DocDlgMode::Preset);
    dlg.SetModifiedOnShow(true);
  } else if (mode == DocumentDialogMode::Copy) {
    if (!LoadDocumentWithLines(t.ledger, t.docPay, t.sr, record, lines, payments)) return false;
    // A copy is a new document of its own.
    record.ID = 0;
    // Apart from the fields reset here, the copy goes to the dialog as read, with the date, lines
    // and payments of its source.
    record.xid.clear();
    record.sprz_kor = 0;
    record.pal = 0;
    dlg.SetMode(DocDlgMode::Copy);
  } else {
    const CDate today = GetToday();
    // A new document gets today's date if today lies in the month, else the month's last day: on
    // 20 March 2024, month 3 gives 20 March and month 2 gives 29 February.
    PackedDate date = today.ToPacked();
    if (today.year() != m.year || today.month() != m.month)
      date = PackedLastDayOfMonth(m.year, m.month);
    std::uint8_t rate = m.firm.CodeByte();
    // A firm whose code byte is 0 starts its documents with 1.
    if (!rate) rate = 1;
    record.Init(m.registerKind, date, rate);
    dlg.SetMode(DocDlgMode::NewDocuments);
    dlg.SetRememberedCommand(rememberedCommand);
    dlg.SetOpenMenuAtStart(openPostingMenu);
  }
  dlg.LoadDocument(record, lines, payments);
  // Works on the record just loaded, and for New alone: a copy or a prepared document brings its
  // own values.
  if (mode == DocumentDialogMode::New) dlg.ApplyNewDocumentDefaults();
  dlg.DoModal();
  rememberedCommand = dlg.RememberedCommand();
  return true;
}

// The month follows the record's own DocDate. True means that the dialog ran, even if the user
// cancelled it.
bool PostDocument(std::int32_t firmId, int registerKind, const DocRecord& record, QWidget* parent) {
  const int year = PackedYear(record.DocDate);
  const int month = PackedMonth(record.DocDate);
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    DocTables t;
    t.Open(*ref.GetDatabase());
    DocumentMonth m;
    if (!LoadDocumentMonth(firmId, registerKind, year, month, m)) return false;
    // The dialog gets 0 for both limits here, not the dates just loaded from the firm.
    m.firstLimit = m.secondLimit = 0;
    int remembered = 0;
    return RunDocumentDialog(m, t, DocumentDialogMode::Preset, &record, false, remembered, parent);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool EditDocument(const DocumentMonth& m, DocTables& t, QWidget* parent) {
  const bool closed = GetMonthStateForDocuments(t.db, m.year, m.month) != MonthState::Open;
  DocRecord old;
  std::vector<RegisterLine> lines;
  std::vector<DocPayment> payments;
  if (!LoadDocumentWithLines(t.ledger, t.docPay, t.sr, old, lines, payments)) return false;
  // The row's stored values as they are at opening. The write receives them beside the edited
  // document, to tell whether another workstation has changed the row since.
  std::vector<dao::Variant> readRow;
  try {
    readRow = StoredLedgerRow(t, old.ID);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  // The month is const and may serve further dialogs, so readOnly is set on a copy of its context.
  EntryContext c = m.context;
  c.readOnly = closed;
  // No tables are handed over: the writing is done by the saver below.
  DocDlg dlg(c, nullptr, m.firstLimit, m.secondLimit, parent);
  dlg.SetMode(DocDlgMode::Edit);
  dlg.LoadDocument(old, lines, payments);
  // Captures by reference, which holds because DoModal returns before these locals end. False
  // leaves the dialog open for another confirmation.
  dlg.SetEditSaver([&] {
    DocRecord edited;
    std::vector<RegisterLine> newLines;
    std::vector<DocPayment> newPayments;
    bool paymentsChanged = false;
    dlg.StoreDocument(edited, newLines, newPayments, &paymentsChanged);
    if (WriteEditedDocument(t, m.registerKind, m.firmId, old, edited, newLines, newPayments,
                            paymentsChanged, m.firstLimit, m.secondLimit, &readRow))
      return true;
    // After another workstation's change the entry is saved over it when
    // the user confirms it again; the change is what the write starts from.
    try {
      if (SeekDocument(t, old.ID)) {
        DocRecord now;
        std::vector<RegisterLine> nowLines;
        std::vector<DocPayment> nowPayments;
        if (LoadDocumentWithLines(t.ledger, t.docPay, t.sr, now, nowLines, nowPayments)) {
          // readRow is replaced before old: if reading it throws, both still describe the same
          // earlier state.
          readRow = StoredLedgerRow(t, old.ID);
          old = std::move(now);
        }
      }
    } catch (const dao::CdbException&) {
      // The document is gone or unreadable: the next write tells why.
    }
    return false;
  });
  if (dlg.DoModal() != IDOK) return false;
  // The check is called for its message; a confirmed dialog in a closed month still counts as not
  // edited.
  if (closed) {
    CheckMonthOpenForDocuments(t.db, m.year, m.month, kMsgMonthClosedForNew);
    return false;
  }
  return true;
}

void InstallReportDocumentService() {
  // Static because the service is registered by address and must outlive this call; a second call
  // registers the same object.
  static DocumentService service;
  SetReportDocumentService(&service);
}
