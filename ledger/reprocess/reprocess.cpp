#include "ledger/reprocess/reprocess.h"

#include <algorithm>

#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "database/folder/stepprogress.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/damageddoc.h"
#include "documents/record/doctables.h"
#include "documents/record/fieldread.h"
#include "documents/renumber/renumbersets.h"
#include "documents/rows/bookentries.h"
#include "documents/sums/dirtymonths.h"
#include "firms/figurechanges.h"
#include "firms/periods.h"

namespace dao = platform::dao;

namespace {

// Where a document the pass cannot read is not taken.
constexpr const char* kReprocessedInto = "księdze/ewidencji";
constexpr const char* kUnchanged = "Księga/ewidencja nie uległa zmianie";

}  // namespace

void ReprocessCashPitBook(std::int32_t firmId, bool endChanged, bool formChanged,
                          PackedDate endOfActivity, const PitPeriods& periods) {
  DirtyMonthSet dirty;
  dirty.Clear(firmId);
  BookRenumberSet renumber;
  {
    auto progress = CreateStepProgress();
    progress->SetText("Przetwarzanie księgi/ewidencji");
    const int bound = MonthIndex{}.SetFromPackedDate(GetToday().ToPacked()) + 24;
    progress->SetRange(bound - 24299);
    progress->SetPos(0);
    try {
      DbRef ref;
      OpenFirmDatabase(ref, firmId);
      dao::CdbDatabase& db = *ref.GetDatabase();
      DocTransaction transaction;
      // The rows are rebuilt from the documents and payments read here.
      db.LockForWriting();
      // The documents are chosen by date: none may lie past every day's
      // range, where its rows would stay as they were.
      CheckUndatedRows(db, {DatedRows::kDocuments});
      DocTables t;
      t.Open(db);
      t.ledger.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(MakePackedDate(2025, 1, 1)))});
      DocRecord doc;
      std::vector<DocPayment> payments;
      int bookYear = 0;
      PackedDate bookEnd = 0;
      for (; !t.ledger.GetNoMatch() && !t.ledger.GetEOF(); t.ledger.MoveNext()) {
        if (!docfield::Bool(t.ledger, "kaso_pit")) continue;
        // A document that cannot be read stops the pass, nothing written:
        // its rows would stay unrebuilt.
        ReadDocumentOfTotal(db, t.ledger, doc);
        const int month = MonthIndex{}.SetFromPackedDate(doc.DocDate);
        progress->SetPos(std::min(month, bound) - 24300);
        if (!endChanged && !(formChanged && doc.group > 1)) continue;
        if (PackedYear(doc.DocDate) != bookYear) {
          bookYear = PackedYear(doc.DocDate);
          bookEnd = periods.FirstRyczaltMonth(bookYear);
        }
        payments.clear();
        ReadDocPayments(t.docPay, doc.ID, payments);
        UpdateBookEntries(doc, BuildBookEntries(doc, endOfActivity, bookEnd, payments), t.pkpir, renumber,
                          dirty);
      }
      renumber.Apply(t.pkpir);
      dirty.MarkStale(db);
      t.Close();
      transaction.Commit();
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return;
    } catch (const DamagedDocument& d) {
      MsgBox(DamagedDocumentText(d, kReprocessedInto) + "\n" + kUnchanged,
             MB_ICONEXCLAMATION);
      return;
    }
  }
  const std::string months = dirty.ToText();
  if (months.empty()) {
    MsgBox(kUnchanged, MB_ICONINFORMATION);
    return;
  }
  const bool lines = months.find('\n') != std::string::npos;
  MsgBox("Zmieniła się księga/ewidencja za" + std::string(lines ? ":\n" : " ") + months, MB_ICONINFORMATION);
  TellSourceFiguresChanged(true, firmId, dirty.months());
}
