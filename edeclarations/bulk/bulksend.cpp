#include <strings.h>

#include <chrono>
#include <ctime>
#include <map>

#include "base/app/appcontext.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/datetext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/bulk/bulkruns.h"
#include "edeclarations/gateway/edekgateway.h"
#include "edeclarations/jpk/jpkgate.h"
#include "edeclarations/kit/formfamilies.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/sendingrow.h"
#include "edeclarations/sending/sendedek.h"
#include "edeclarations/upo/fetchupo.h"
#include "platform/dao/dao.h"
#include "shell/app/apphelpers.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

enum SendCode {
  kSent = 0,
  kNoRegister = 1,
  kNotFound = 2,
  kNotSent = 3,
  kNoReference = 4,
  kNotWritten = 5,
  kUnsendable = 6,
  kAnswerLost = 7,
  kHeldBack = 8,
  kAnswerLostNotWritten = 9,
  kStopped = 10,
  kNotMarked = 11
};

// One row of the report, kept until the receipts pass has had its say.
struct SendReportRow {
  std::string subject, employee, symbol, period;
  std::uint8_t korekta = 0;
  bool sent = false;
  std::string status;
  std::string signature;
  bool upo = false;
};

SendReportRow RowOf(const BulkEntry& e, const SubjectNames& names) {
  SendReportRow r;
  r.subject = SubjectName(names, e.subject, "");
  if (!e.sub.empty()) r.employee = SubjectName(names, e.subject, e.sub);
  r.symbol = e.symbol;
  r.period = FormatPeriod(e.firstDay, e.lastDay);
  r.korekta = e.korekta;
  return r;
}

// Whether the gateway's answer refused the entry's document (a JPK package's
// by the JPK gateway's classes).
bool IsRefusedAnswer(const BulkEntry& e, int status) {
  return e.type == 1 ? IsRefusedJpkStatus(status) : IsRefusedEdekStatus(status);
}

bool OpenRegister(const BulkEntry& e, DbRef& db, CdbRecordset& rs) {
  try {
    OpenRegisterDatabase(db, e.owner(), e.objectId());
    rs = db.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
    rs.SetIndex("id");
    return true;
  } catch (const CdbException&) {
    return false;
  }
}

struct Answer {
  std::string ref, description, upo;
  int status = 0;
  std::int64_t sent = 0;  // when the request went out; 0: now
  // Filed nothing, but the row could not be signed again: it stays marked,
  // kept (or not) to be signed again before the register's next sending.
  bool stillMarked = false;
  bool keptToSignAgain = false;
};

// The report's word on a row that filed nothing and stays marked.
std::string StillMarkedText(bool kept) {
  return std::string(
             "; nie udało się jednak przywrócić w rejestrze deklaracji stanu podpisanej "
             "deklaracji: pozostaje w nim ze stanem \"") +
         kEdekAnswerLostText + "\", " +
         (kept ? "który program poprawi przy następnej wysyłce deklaracji albo pobieraniu UPO, "
                 "jeśli rejestr na to pozwoli"
               : "którego program sam nie poprawi, bo nie udało się odczytać tej deklaracji w "
                 "rejestrze; pytanie o tę wysyłkę dotyczy deklaracji, której nie złożono");
}

// Sends one entry's row; the code of the outcome. Nothing goes out again
// that an earlier sending may have filed without the user's word (an
// e-declaration whose answer was lost) or the gateway's (a JPK document whose
// earlier upload is taken or still in processing). The row is marked a
// sending under the register's lock before the request goes (a JPK package:
// once the gateway gave its reference, before any part), so a kill or
// another workstation's run finds it.
int SendOne(CdbRecordset& rs, platform::dao::CdbDatabase& db, const BulkEntry& e,
            std::string_view displayName, EdekGatewaySession& session, Gate* eDocuments,
            Answer& a) {
  std::string doc;
  try {
    rs.Seek("=", {Variant(e.rowId)});
    std::int16_t status = 0;
    if (!rs.GetNoMatch()) ReadFieldAsShort(rs, "status", &status);
    if (rs.GetNoMatch() || status != kEdekSigned) return kNotFound;
    ReadFieldString(rs, "doc", &doc);
  } catch (const CdbException&) {
    return kNotFound;
  }
  if (e.type != 1) {
    a.description = NewerEditionText(e.symbol, PackedYear(e.firstDay));
    if (!a.description.empty()) return kUnsendable;
    const std::string form = UnsendableStoredDeclaration(doc);
    if (!form.empty()) {
      a.description = "nieznana przestrzeń nazw schematu " + form;
      return kUnsendable;
    }
  }
  const EdekRegKey key(e.owner(), e.objectId(), e.sub);
  // What an earlier refusal left unwritten first: the rows below see it.
  RetryUnsettledSendings(key);
  SentDocument sent;
  sent.symbol = e.symbol;
  sent.lastDay = e.lastDay;
  sent.korekta = e.korekta;
  sent.type = e.type == 1 ? 1 : 0;
  if (e.type == 1) sent.same = HoldsOneOfJpkFiles(InitUploadFileNames(doc));
  std::vector<SentRow> seen;
  FindSentRows(key, sent, seen);
  std::vector<std::int32_t> known = SentRowIds(seen);
  // An e-declaration asks about the lost answers its register holds too; a JPK
  // document's earlier uploads are asked at its gateway below.
  const std::string question = e.type == 1
                                   ? key.UnregisteredSendingQuestion(e.symbol, e.lastDay, e.korekta)
                                   : key.AnswerLostQuestion(e.symbol, e.lastDay, e.korekta);
  if (!question.empty() && MsgBox(question, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES)
    return kHeldBack;
  // Marks the row, asking while another sending of the document appeared.
  int refusal = kSent;
  const auto mark = [&](const std::string& ref, const char* info) {
    std::vector<SentRow> appeared;
    for (;;) {
      switch (MarkRowSending(key, e.rowId, sent, known, ref, info, appeared)) {
        case SendingRowResult::Written:
          return true;
        case SendingRowResult::Gone:
          refusal = kNotFound;
          return false;
        case SendingRowResult::Failed:
          refusal = kNotMarked;
          return false;
        case SendingRowResult::Conflict:
          if (ConfirmAppearedSending(e.symbol, e.korekta, appeared, known)) continue;
          refusal = kHeldBack;
          return false;
      }
    }
  };
  // Nothing was filed: the row is signed again, or kept to be.
  const auto signAgain = [&](std::string_view markedRef) {
    if (UnmarkRowSending(key, e.rowId)) return;
    a.stillMarked = true;
    a.keptToSignAgain = KeepRowToSignAgain(key, e.rowId, markedRef);
  };
  bool marked = false;
  std::string markedRef;
  if (e.type == 1) {
    // Only a package whose every part could be read goes out.
    std::vector<FilePart> parts;
    if (!eDocuments || !JpkUploadParts(db, e.rowId, parts)) return kNotSent;
    if (!EarlierJpkUploadHold(*eDocuments, displayName, e.objectId(), e.symbol, e.lastDay,
                              e.korekta, InitUploadFileNames(doc), true)
             .empty())
      return kHeldBack;
    eDocuments->SetReferenceKeeper([&](const std::string& ref) {
      marked = mark(ref, kJpkStatusUnknown);
      if (marked) markedRef = ref;
      return marked;
    });
    const std::string error =
        eDocuments->UploadSigned(doc, parts, a.ref, a.status, a.description, a.upo);
    eDocuments->SetReferenceKeeper({});
    if (!error.empty()) {
      if (marked) signAgain(markedRef);
      return refusal != kSent ? refusal : kNotSent;
    }
  } else {
    if (!mark("", kEdekAnswerLostText)) return refusal;
    if (!SendWithResends(session, doc, e.auth() == 1, a.ref, a.status, a.description, true, 0)) {
      if (!session.AnswerLost()) {
        signAgain("");
        return kNotSent;
      }
      a.status = kEdekAnswerLost;
      a.description = kEdekAnswerLostText;
      a.sent = session.LastRequestTime();
      return kAnswerLost;
    }
    if (a.ref.empty() && !IsRefusedEdekStatus(a.status)) {
      // Neither refused nor given a number: the gateway may have taken it,
      // and the row stays marked so.
      a.status = kEdekAnswerLost;
      a.description = kEdekAnswerLostText;
      a.sent = session.LastRequestTime();
      return kAnswerLost;
    }
    // Refused without a number: nothing was filed.
    if (a.ref.empty()) signAgain("");
  }
  return a.ref.empty() ? kNoReference : kSent;
}

bool WriteAnswer(CdbRecordset& rs, std::int32_t rowId, const Answer& a) {
  try {
    // The row was marked meanwhile through the register's lock: read anew.
    rs.Seek("=", {Variant(rowId)});
    if (rs.GetNoMatch()) return false;
    rs.Edit();
    SetFieldString(rs, "ref", a.ref);
    SetFieldShort(rs, "status", static_cast<std::int16_t>(a.status));
    SetFieldString(rs, "info", a.description);
    const std::int64_t now = std::time(nullptr);
    WriteFieldTime(rs, "time_chgd", &now);
    WriteFieldTime(rs, "time_sent", a.sent ? &a.sent : &now);
    SetFieldLong(rs, "chgd_by", static_cast<std::int32_t>(GetCurrentUserId()));
    rs.Update();
    return true;
  } catch (const CdbException&) {
    try {
      rs.CancelUpdate();
    } catch (const CdbException&) {
    }
    return false;
  }
}

}  // namespace

std::string SendFailureText(int code) {
  switch (code) {
    case kNoRegister:
      return "nie udało się otworzyć rejestru deklaracji";
    case kNotFound:
      return "nie znaleziono podpisanej deklaracji";
    case kNotSent:
      return "nie udało się wysłać deklaracji";
    case kNoReference:
      return "nie otrzymano numeru referencyjnego";
    case kNotWritten:
      return "błąd zapisu do rejestru deklaracji";
    case kUnsendable:
      return "nieznana przestrzeń nazw schematu";
    case kAnswerLost:
      return kEdekAnswerLostText;
    case kHeldBack:
      return "wcześniejsza wysyłka mogła już zostać złożona";
    case kStopped:
      return "wstrzymano: nie udało się zapisać w rejestrze deklaracji wyniku wcześniejszej wysyłki";
    case kNotMarked:
      return "nie wysłano: nie udało się zapisać wysyłki w rejestrze deklaracji";
    default:
      return {};
  }
}

std::string SendSummaryText(int checked, int processed, int sent, int rejected, int receipts,
                            int unregistered, int stillMarked) {
  if (processed == 0) return "Zaniechano wysyłki deklaracji.";
  std::string summary;
  if (sent == 0) {
    summary = "Nie udało się wysłać żadnej deklaracji.";
  } else {
    summary = sent >= checked ? std::string("Wysłano wszystkie zaznaczone deklaracje.")
                              : "Udało się wysłać " + std::to_string(sent) + " z " +
                                    std::to_string(checked) + " zaznaczonych deklaracji.";
    if (rejected)
      summary += "\nZ tego Ministerstwo Finansów odrzuciło " + std::to_string(rejected) + ".";
    if (receipts)
      summary += "\nOtrzymano " + std::to_string(receipts) + " UPO.";
    else if (rejected < sent)
      summary += "\nNie otrzymano żadnych UPO.";
  }
  if (unregistered)
    summary += "\nWyniku wysyłki " + std::to_string(unregistered) +
               " deklaracji nie udało się zapisać w rejestrze deklaracji - " +
               (unregistered == 1 ? "mogła już zostać złożona; raport podaje, co o niej wiadomo."
                                  : "mogły już zostać złożone; raport podaje, co o nich wiadomo.");
  if (stillMarked)
    summary += "\nStanu wysyłki " + std::to_string(stillMarked) +
               (stillMarked == 1 ? " deklaracji, której nie złożono,"
                                 : " deklaracji, których nie złożono,") +
               " nie udało się poprawić w rejestrze deklaracji; raport podaje szczegóły.";
  if (processed < checked)
    summary += "\nZaniechano wysyłki " + std::to_string(checked - processed) + " deklaracji.";
  return summary;
}

void SendCheckedEntries(std::vector<BulkEntry>& entries, const SubjectNames& names,
                        EdekGatewaySession& session, Gate* eDocuments, Gate* microJpk) {
  const int checkedCount = static_cast<int>(CountChecked(entries));
  std::unique_ptr<RunProgress> progress = CreateRunProgress(true);
  progress->SetText("Wysyłanie deklaracji...");
  progress->SetRange(checkedCount);
  progress->SetPos(0);
  for (BulkEntry& e : entries)
    e.flags &= static_cast<std::uint8_t>(~(BulkEntry::kReasonMask | BulkEntry::kRejected));

  std::vector<SendReportRow> rows;
  std::map<std::size_t, std::size_t> rowOfEntry;
  // The entries whose answer was written into their rows.
  std::vector<char> written(entries.size(), 0);
  auto considered = [&](std::size_t j) { return written[j] != 0; };
  int processed = 0, sent = 0, rejected = 0, receipts = 0;
  // Gone out, their answers not written: those with the gateway's reference
  // (and of them refused), and all.
  int filedUnregistered = 0, refusedUnregistered = 0, unregistered = 0;
  // Filed nothing, their rows not signed again.
  int stillMarked = 0;
  bool cancelled = false;
  bool stopped = false;
  bool answered = false;
  std::chrono::steady_clock::time_point firstAnswer;

  // First pass: the sendings, subject by subject.
  std::size_t i = NextChecked(entries, 0);
  while (i < entries.size() && !stopped) {
    if (progress->Pump()) {
      cancelled = true;
      break;
    }
    const std::int32_t subject = entries[i].subject;
    DbRef db;
    CdbRecordset rs;
    const bool open = OpenRegister(entries[i], db, rs);
    do {
      BulkEntry& e = entries[i];
      Answer a;
      int code = open ? SendOne(rs, *db.GetDatabase(), e, SubjectName(names, e.subject, e.sub),
                                session, eDocuments, a)
                      : kNoRegister;
      // Gone out without an answer: the row says the gateway may have it. Its
      // mark says so already; only a reference the answer carried is lost
      // when the row cannot take it.
      if (code == kAnswerLost && !WriteAnswer(rs, e.rowId, a) && !a.ref.empty())
        code = kAnswerLostNotWritten;
      if (code == kSent) {
        if (!answered) {
          answered = true;
          firstAnswer = std::chrono::steady_clock::now();
        }
        if (WriteAnswer(rs, e.rowId, a)) {
          ++sent;
          written[i] = 1;
          if (IsRefusedAnswer(e, a.status)) {
            e.flags |= BulkEntry::kRejected;
            ++rejected;
          }
        } else {
          code = kNotWritten;
        }
      }
      const bool refused = code == kNotWritten && IsRefusedAnswer(e, a.status);
      if (code == kNotWritten || code == kAnswerLostNotWritten) {
        // Gone out, and only this run knows: the register every sending
        // relies on took nothing, so nothing more goes out in this run, and
        // the next sending of the declaration asks first.
        stopped = true;
        ++unregistered;
        if (code == kNotWritten) ++filedUnregistered;
        if (refused) ++refusedUnregistered;
        const EdekRegKey key(e.owner(), e.objectId(), e.sub);
        if (!refused)
          key.NoteUnregisteredSending(e.symbol, e.lastDay, e.korekta,
                                      a.sent ? a.sent : std::time(nullptr), a.ref);
        else if (e.type != 1)
          // Its row, marked before it went, says it may have been filed:
          // written before the register's next sending.
          KeepUnsettledSending(key, e.rowId, a.status, a.ref, a.description);
      }
      SendReportRow r = RowOf(e, names);
      r.sent = code == kSent || code == kNotWritten;
      if (code == kSent) {
        r.status = EdekStatusTextFitted(a.status, a.description, 60);
        r.signature = AuthKindText(e.auth());
        r.upo = e.type == 1 && !a.upo.empty();
      } else if (code == kNotWritten) {
        // A JPK package's finishing unanswered has its reference but may not
        // have been filed.
        const bool finishLost = e.type == 1 && a.status == 3000 && a.description == kJpkStatusUnknown;
        r.status = UnregisteredSendingText(a.ref, refused,
                                           e.type == 1 ? SentKind::JpkDocument : SentKind::Declaration,
                                           finishLost) +
                   " Odpowiedź bramki: " +
                   EdekStatusText(a.status, a.description) + ".";
        r.signature = AuthKindText(e.auth());
        e.flags |= static_cast<std::uint8_t>(code);
      } else if (code == kAnswerLostNotWritten) {
        r.status = std::string(kEdekAnswerLostText) + " (wysłano " + FormatTime64(a.sent, true) +
                   "). " + UnregisteredSendingText(a.ref, false, SentKind::Declaration, true);
        e.flags |= static_cast<std::uint8_t>(code);
      } else {
        r.status = code == kUnsendable ? a.description : SendFailureText(code);
        if (a.stillMarked) {
          r.status += StillMarkedText(a.keptToSignAgain);
          ++stillMarked;
        }
        e.flags |= static_cast<std::uint8_t>(code);
      }
      rows.push_back(std::move(r));
      if (code == kSent && !e.rejected()) rowOfEntry[i] = rows.size() - 1;
      progress->SetPos(++processed);
      i = NextChecked(entries, i + 1);
    } while (i < entries.size() && entries[i].subject == subject && !stopped);
  }
  for (std::size_t j = NextChecked(entries, i); j < entries.size();
       j = NextChecked(entries, j + 1)) {
    SendReportRow r = RowOf(entries[j], names);
    r.status = stopped ? SendFailureText(kStopped) : "zaniechano";
    if (stopped) entries[j].flags |= static_cast<std::uint8_t>(kStopped);
    rows.push_back(std::move(r));
  }

  // Second pass: the receipts of the accepted declarations.
  if (!cancelled && sent - rejected > 0) {
    progress->SetText("Pobieranie UPO...");
    progress->SetRange(sent - rejected);
    progress->SetPos(0);
    if (std::chrono::steady_clock::now() - firstAnswer < std::chrono::milliseconds(3000))
      GatewaySleep(1000);
    int position = 0;
    std::size_t k = 0;
    auto nextConsidered = [&](std::size_t from) {
      while (from < entries.size() && !(considered(from) && !entries[from].rejected())) ++from;
      return from;
    };
    k = nextConsidered(0);
    while (k < entries.size()) {
      if (progress->Pump()) break;
      const std::int32_t subject = entries[k].subject;
      DbRef db;
      CdbRecordset rs;
      const bool open = OpenRegister(entries[k], db, rs);
      do {
        const BulkEntry& e = entries[k];
        const auto found = rowOfEntry.find(k);
        if (open && found != rowOfEntry.end()) {
          SendReportRow& r = rows[found->second];
          try {
            rs.Seek("=", {Variant(e.rowId)});
            std::int16_t stored = 0;
            if (!rs.GetNoMatch()) ReadFieldAsShort(rs, "status", &stored);
            if (!rs.GetNoMatch() && stored >= 1000) {
              std::string ref, info, upo;
              std::uint8_t auth = 0;
              ReadFieldString(rs, "ref", &ref);
              ReadFieldString(rs, "info", &info);
              ReadFieldByte(rs, "auth", &auth);
              ReadFieldString(rs, "UPO", &upo);
              int status = stored;
              std::int64_t changed = 0;
              const std::string name = SubjectName(names, e.subject, e.sub);
              int result = kRefreshNoAnswer;
              if (e.type == 1) {
                Gate* gate = auth == 2 ? microJpk : eDocuments;
                if (gate)
                  result =
                      gate->RefreshRowStatus(name, e.owner(), e.objectId(), &e.firstDay, &e.lastDay,
                                             rs, e.symbol, ref, upo, info, status, changed, true);
              } else {
                result = RefreshEdekRowStatus(name, e.owner(), e.objectId(), &e.firstDay,
                                              &e.lastDay, session, rs, e.symbol, ref, upo, info,
                                              status, changed, true);
              }
              if (result != kRefreshDbError) {
                r.status = EdekStatusTextFitted(status, info, 60);
                r.upo = !upo.empty();
                if (result == kRefreshUpdated && !upo.empty()) ++receipts;
              }
            }
          } catch (const CdbException&) {
          }
        }
        progress->SetPos(++position);
        k = nextConsidered(k + 1);
      } while (k < entries.size() && entries[k].subject == subject);
    }
  }
  progress.reset();

  // The open register windows show the last row of each register sent to.
  if (sent > 0) {
    WaitCursorScope wait;
    for (std::size_t j = 0; j < entries.size(); ++j) {
      if (!considered(j)) continue;
      std::size_t next = j + 1;
      while (next < entries.size() && !considered(next)) ++next;
      const bool lastOfRun = next >= entries.size() ||
                             entries[next].subject != entries[j].subject ||
                             strcasecmp(entries[next].sub.c_str(), entries[j].sub.c_str()) != 0;
      if (lastOfRun)
        NotifyRegisterRow(EdekRegKey(entries[j].owner(), entries[j].objectId(), entries[j].sub),
                          entries[j].rowId);
    }
  }

  std::string summary =
      SendSummaryText(checkedCount, processed, sent + filedUnregistered,
                      rejected + refusedUnregistered, receipts, unregistered, stillMarked);
  if (unregistered || stillMarked) {
    // Only the report tells their references and times: it is shown unasked.
    MsgBox(summary, MB_OK | MB_ICONWARNING);
  } else {
    summary += "\nCzy przedstawić szczegółowy raport?";
    if (MsgBox(summary, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
  }

  ReportData report;
  report.title = std::string("Raport z wysyłki deklaracji") + (GetTestGateway() ? " na niby" : "");
  for (const auto& [title, width] :
       {std::pair{"Firma / właściciel", 40}, std::pair{"Pracownik", 24},
        std::pair{"Symbol deklaracji", 12}, std::pair{"Okres", 21}, std::pair{"Korekta", 3},
        std::pair{"Wysłano?", 3},
        std::pair{"Status (jeśli wysłano) albo przyczyna niewysłania", 60}, std::pair{"Podpis", 20},
        std::pair{"UPO", 4}})
    report.AddColumn(title, width, 0, 0, 2);
  for (const SendReportRow& r : rows) {
    report.AddRow();
    report.AddText(r.subject);
    report.AddText(r.employee);
    report.AddText(r.symbol);
    report.AddText(r.period);
    AddCorrectionCell(report, r.korekta);
    report.AddCheck(r.sent);
    report.AddText(r.status);
    report.AddText(r.signature);
    report.AddCheck(r.upo);
  }
  report.Show("Wysylka2", false, 0, 0);
}
