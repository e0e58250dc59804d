/*
 * Reads rows of the e-declaration register, decides from a row's status what may be done with it,
 * and carries out status changes, annotations and deletions. A status change runs in two halves:
 * the row and its neighbours are read and PlanStatusChange turns them into a plan without writing
 * or asking, then ChangeRegisterRowStatus asks the plan's questions and writes only when they are
 * all accepted. The table comes from EdekRegisterTableName, so the work follows the current mode.
 * The functions that write show a database exception and return false, while ReadRegisterRow lets
 * it through.
 */
#include "edeclarations/register/registerrow.h"

#include <strings.h>

#include <ctime>

#include "base/app/appcontext.h"
#include "base/xml/xmldom.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/register/edekregister.h"
#include "platform/dao/dao.h"
#include "shell/app/apphelpers.h"
#include "shell/app/appstate.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

constexpr std::int32_t kMaxRowKey = 2147483647;

std::string TextField(CdbRecordset& rs, std::string_view name) {
  std::string out;
  ReadFieldString(rs, name, &out);
  return out;
}

bool Between(int v, int from, int to) { return v >= from && v <= to; }

CdbRecordset OpenRows(platform::dao::CdbDatabase& db, const char* index, bool readOnly) {
  CdbRecordset rs = db.OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable,
                                     readOnly ? platform::dao::dbReadOnly : 0);
  rs.SetIndex(index);
  return rs;
}

// Needs the recordset opened on the "id" index, as Seek matches its values against the current
// index.
bool SeekRow(CdbRecordset& rs, std::int32_t rowId) {
  rs.Seek("=", {Variant(rowId)});
  return !rs.GetNoMatch();
}

// Call it between Edit and Update, as it sets fields of the row being edited.
void StampChange(CdbRecordset& rs) {
  const std::int64_t now = std::time(nullptr);
  WriteFieldTime(rs, "time_chgd", &now);
  SetFieldLong(rs, "chgd_by", static_cast<std::int32_t>(GetCurrentUserId()));
}

// The rows of the sub key and symbol walking back from the row's period end
// (the newest correction of the period first).
std::vector<PeriodRow> EarlierRows(platform::dao::CdbDatabase& db, const EdekRegisterRow& row) {
  std::vector<PeriodRow> out;
  CdbRecordset rs = OpenRows(db, "symbol", true);
  // With correction 255 and the largest id, the key sorts after the period's rows, so "<=" lands
  // on the highest correction. The row being changed is therefore in the list too, along with
  // later corrections of its period.
  rs.Seek("<=",
          {Variant(row.sub), Variant(row.symbol), Variant(static_cast<std::int32_t>(row.thru_date)),
           Variant(std::uint8_t{255}), Variant(kMaxRowKey)});
  if (rs.GetNoMatch()) return out;
  while (!rs.GetBOF() && !rs.GetEOF()) {
    // When the sub key and symbol have no row this low in the index, the seek may land on a
    // neighbouring key; this test ends the walk there. The sub key is compared without case, the
    // symbol exactly.
    if (strcasecmp(TextField(rs, "sub").c_str(), row.sub.c_str()) != 0 ||
        TextField(rs, "symbol") != row.symbol)
      break;
    PeriodRow p;
    ReadFieldAsLong(rs, "id", &p.id);
    std::int16_t status = 0;
    ReadFieldAsShort(rs, "status", &status);
    p.status = status;
    std::int32_t thru = 0;
    ReadFieldAsLong(rs, "thru_date", &thru);
    p.thru = static_cast<PackedDate>(thru);
    // Rows ending before the period began can no longer decide anything.
    if (p.thru < row.from_date) break;
    out.push_back(p);
    rs.MovePrevious();
  }
  return out;
}

}  // namespace

// The document and the longer texts are read only on request; otherwise those members of row keep
// what they held.
void ReadRegisterRow(CdbRecordset& rs, EdekRegisterRow& row, bool texts, bool document) {
  ReadFieldAsLong(rs, "id", &row.id);
  row.sub = TextField(rs, "sub");
  row.symbol = TextField(rs, "symbol");
  row.name = TextField(rs, "name");
  std::int32_t date = 0;
  ReadFieldAsLong(rs, "from_date", &date);
  row.from_date = static_cast<PackedDate>(date);
  ReadFieldAsLong(rs, "thru_date", &date);
  row.thru_date = static_cast<PackedDate>(date);
  ReadFieldByte(rs, "type", &row.type);
  ReadFieldByte(rs, "korekta", &row.korekta);
  ReadFieldByte(rs, "auth", &row.auth);
  std::uint8_t complete = 0;
  ReadFieldBool(rs, "complete", &complete);
  row.complete = complete != 0;
  std::int16_t status = 0;
  ReadFieldAsShort(rs, "status", &status);
  row.status = status;
  row.ref = TextField(rs, "ref");
  ReadFieldTime(rs, "time_sent", &row.time_sent);
  ReadFieldTime(rs, "time_chgd", &row.time_chgd);
  ReadFieldAsLong(rs, "chgd_by", &row.chgd_by);
  if (document) row.doc = TextField(rs, "doc");
  if (!texts) return;
  row.UPO = TextField(rs, "UPO");
  row.info = TextField(rs, "info");
  row.note = TextField(rs, "note");
}

// Maps a status to a marking number, with 0 for none. Gateway 200 is kept as 200 + 2 * 1000 = 2200
// and gives 6, 300 becomes 3300 and gives 7, and 1100 falls through to 0.
int RegisterRowMarking(int status, int auth) {
  if (status == kEdekPreparing) return 1;
  if (status == kEdekReady) return 2;
  if (status == kEdekSigned) {
    if (auth == 1 || auth == 2) return 3;
    return auth == 3 ? 4 : 5;
  }
  if (status == kEdekHandedOver || status == kEdekFiledOutside || Between(status, 2000, 2999))
    return 6;
  if (Between(status, 3000, 3999)) return 7;
  if (Between(status, 4000, 4999)) return 8;
  return 0;
}

// The reference is required, which leaves out a sending whose answer was lost: it stands at 3000
// without one.
bool IsWaitingRow(int status, std::string_view ref, std::string_view upo) {
  return Between(status, 3000, 3999) && !ref.empty() && upo.empty();
}

// Leaves 0 to 31 and 4000 upwards deletable, so a row marked as filed by mistake can go.
bool CanDeleteRegisterRow(int status) { return !IsFiledEdekStatus(status); }

// A type 1 row can also be asked about below 100 once it has a reference, or at 4300, where the
// gateway did not know the reference yet.
bool CanFetchRowStatus(const EdekRegisterRow& row) {
  if (Between(row.status, 2000, 3999)) return true;
  return row.type == 1 && ((row.status < 100 && !row.ref.empty()) || row.status == 4300);
}

bool CanMarkFiledByMistake(const EdekRegisterRow& row) {
  return row.status >= 1000 &&
         (row.symbol == "VAT-UE" || row.symbol == "JPK_V7M" || row.symbol == "JPK_V7K");
}

// From 1000 on the status stems from the gateway or from marking a mistake, so it is not set by
// hand. PlanStatusChange repeats both conditions.
bool CanSetHandStatus(const EdekRegisterRow& row, int target) {
  return row.status < 1000 && !(row.type == 1 && target == kEdekPreparing);
}

bool CanShowSigner(int status) { return status == kEdekSigned || status >= 1000; }

std::string SignerCommandText(int status, int auth) {
  if (CanShowSigner(status)) {
    if (auth == 1 || auth == 2) return "Pokaż dane &autoryzacyjne";
    if (auth == 3) return "Pokaż &profil zaufany";
  }
  return "Pokaż &certyfikat podpisu";
}

bool CanShowDocument(const EdekRegisterRow& row) { return row.complete || row.status >= 1000; }

bool AnnotationDateEnabled(int status) { return Between(status, 32, 48); }

// Below 1000 only the day is shown, because a day entered through AnnotateRegisterRow is stored as
// noon and its hour means nothing. A time of zero or less gives an empty cell.
std::string FormatTimeSentCell(int status, std::int64_t timeSent) {
  if (timeSent <= 0) return {};
  const auto t = static_cast<std::time_t>(timeSent);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, status < 1000 ? "%Y-%m-%d" : "%Y-%m-%d %H:%M", &tm);
  return text;
}

// Expects earlier in the order EarlierRows gives, latest period end first and highest correction
// first within it; the loops stop early on that order.
StatusChangePlan PlanStatusChange(const EdekRegisterRow& row, int target,
                                  const std::vector<PeriodRow>& earlier) {
  StatusChangePlan plan;
  const int s = row.status;
  // These cases go back without a refusal text, so the caller shows no message. For example, 2200
  // to 16 stops here, while 2200 to 4000 goes on.
  if (!(s < 1000 || target == kEdekFiledByMistake) || (row.type == 1 && target == 0) || s == target)
    return plan;
  if (target != kEdekFiledByMistake) {
    if (s == kEdekSigned && row.auth > 3) {
      plan.refusal = "Do zmiany statusu tego dokumentu potrzebna jest nowsza wersja programu";
      plan.refusalType = MB_OK | MB_ICONWARNING;
      return plan;
    }
    // Taking a filed row back is refused while another unfiled row ends within its period, for
    // example 48 to 0 beside a correction at 16. The row cannot match itself, since its own status
    // is above 31.
    if (target < 32 && s > 31) {
      for (const PeriodRow& p : earlier) {
        if (p.thru < row.from_date) break;
        if (p.status < 32) {
          plan.refusal = LoadStringId(65372);
          return plan;
        }
      }
    }
  }
  // Only the step from 0-15 to above 15 asks about a second filing: 0 to 16 does, 16 to 32 does
  // not.
  plan.confirmFiling = s <= 15 && target > 15;
  // Marking goes from the newest filing backwards. With correction 2 at 4000 and correction 1 at
  // 2200, the loop skips the former and meets the latter first, so correction 1 may be marked and
  // the original is refused until that is done.
  if (s > 999 && target == kEdekFiledByMistake) {
    for (const PeriodRow& p : earlier) {
      if (p.thru != row.thru_date) break;
      if (!IsFiledEdekStatus(p.status)) continue;
      if (p.id != row.id) {
        plan.refusal = "Oznaczyć jako złożony omyłkowo można tylko ostatni " + row.symbol +
                       " lub korektę za dany okres; potem ewentualnie poprzedni itd.\nTen nie "
                       "jest ostatni za " +
                       FormatPeriod(row.from_date, row.thru_date) + ".";
        return plan;
      }
      break;
    }
    plan.mistakeQuestion =
        "Deklaracja będzie traktowana jako niezłożona, i nie będzie można tego zmienić";
    plan.info = "złożona omyłkowo";
  }
  // The question text also serves as a flag: when it is set, the caller replaces the document and
  // clears the authorization kind.
  if (s == kEdekSigned)
    plan.signatureQuestion = std::string("Zmiana statusu spowoduje usunięcie ") +
                             (row.auth == 1 ? "danych autoryzacyjnych" : "podpisu");
  // Crossing the limit of 32 decides the sending time: 48 to 16 gives -1 (clear), 24 to 32 gives 1
  // (now). Moves such as 32 to 48 or 2200 to 4000 take neither branch.
  if (s > 31 && target < 32)
    plan.timeSent = -1;
  else if (s <= 31 && target >= 32)
    plan.timeSent = 1;
  plan.proceed = true;
  return plan;
}

// Returns an empty text when the document does not parse under the root its type calls for; the
// caller takes that as a reading error.
std::string DocumentWithoutSignature(const EdekRegisterRow& row) {
  XmlElemRef root = ParseXml(row.doc, row.type == 1 ? "InitUpload" : "Deklaracja", false);
  if (!root) return {};
  if (row.auth == 1)
    StripAuthorizationData(root, row.type);
  else if (row.auth == 3)
    StripSignature(root);
  return root.ToXmlText(true);
}

bool ChangeRegisterRowStatus(platform::dao::CdbDatabase& db, std::uint8_t owner, std::int32_t id,
                             std::int32_t rowId, int target) {
  EdekRegisterRow row;
  StatusChangePlan plan;
  try {
    // This recordset is local to the block, so it is not held while the message boxes below wait
    // for the user.
    CdbRecordset rs = OpenRows(db, "id", true);
    if (!SeekRow(rs, rowId)) return false;
    ReadRegisterRow(rs, row);
    plan = PlanStatusChange(row, target, EarlierRows(db, row));
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  if (!plan.proceed) {
    if (!plan.refusal.empty()) MsgBox(plan.refusal, plan.refusalType);
    return false;
  }
  if (plan.confirmFiling && !EdekRegKey(owner, id, row.sub)
                                 .ConfirmNewFiling(row.symbol, &row.thru_date, row.korekta, false))
    return false;
  if (!plan.mistakeQuestion.empty() &&
      MsgBox(plan.mistakeQuestion, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2) != IDOK)
    return false;
  std::string document;
  if (!plan.signatureQuestion.empty()) {
    if (MsgBox(plan.signatureQuestion, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
      return false;
    // Built before the row is opened for writing, so an unreadable document stops the change with
    // the row untouched.
    document = DocumentWithoutSignature(row);
    if (document.empty()) {
      MsgBox("Błąd odczytu dokumentu", MB_OK | MB_ICONWARNING);
      return false;
    }
  }
  try {
    CdbRecordset rs = OpenRows(db, "id", false);
    // Sought again, as the row may have been deleted while the questions were open.
    if (!SeekRow(rs, rowId)) return false;
    // The changes gather in the edit buffer and reach the table together at Update; an exception
    // before that leaves the stored row as it was.
    rs.Edit();
    StampChange(rs);
    const std::int64_t now = std::time(nullptr);
    const std::int64_t none = 0;
    if (plan.timeSent) WriteFieldTime(rs, "time_sent", plan.timeSent > 0 ? &now : &none);
    SetFieldShort(rs, "status", static_cast<std::int16_t>(target));
    if (!plan.info.empty()) SetFieldString(rs, "info", plan.info);
    if (!plan.signatureQuestion.empty()) {
      SetFieldString(rs, "doc", document);
      if (row.auth != 0) SetFieldByte(rs, "auth", 0);
    }
    rs.Update();
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

// A null pointer leaves that field alone, whereas a null date inside sentDay sets the time to
// zero. Only a new sending day stamps the change time and user; a note alone does not.
bool AnnotateRegisterRow(platform::dao::CdbDatabase& db, std::int32_t rowId,
                         const std::string* note, const CDate* sentDay) {
  if (!note && !sentDay) return false;
  try {
    CdbRecordset rs = OpenRows(db, "id", false);
    if (!SeekRow(rs, rowId)) return false;
    rs.Edit();
    if (sentDay) {
      std::int64_t when = 0;
      if (!sentDay->IsNull()) {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0, so the year 2000 becomes 100 and March
        // becomes 2.
        tm.tm_year = sentDay->year() - 1900;
        tm.tm_mon = sentDay->month() - 1;
        tm.tm_mday = sentDay->day();
        // Noon keeps the stored time well inside the chosen day, and tm_isdst = -1 lets mktime
        // work out whether summer time applies.
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        when = static_cast<std::int64_t>(std::mktime(&tm));
      }
      WriteFieldTime(rs, "time_sent", &when);
      StampChange(rs);
    }
    if (note) rs.SetField("note", TextToVariantOrNull(*note));
    rs.Update();
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

bool DeleteRegisterRow(platform::dao::CdbDatabase& db, std::int32_t rowId) {
  try {
    CdbRecordset rs = OpenRows(db, "id", false);
    if (!SeekRow(rs, rowId)) return false;
    std::int16_t status = 0;
    // The status is taken from the table, not from the caller, and checked before the user is
    // asked.
    ReadFieldAsShort(rs, "status", &status);
    if (!CanDeleteRegisterRow(status)) return false;
    if (MsgBoxId(65189, MB_YESNO | MB_ICONSTOP | MB_DEFBUTTON2) != IDYES) return false;
    rs.Delete();
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::string WhoChangedText(std::int32_t chgdBy) {
  if (chgdBy == 0) return "administrator";
  // The current user's name comes from memory when it is set, without a query. An unknown id, an
  // empty name, a missing main database or a failed read ends in "administrator".
  if (chgdBy == GetCurrentUserId()) {
    if (const CurrentUser* user = GetCurrentUser(); user && !user->displayName.empty())
      return user->displayName;
  }
  if (!GetMainDatabase()) return "administrator";
  try {
    CdbRecordset rs = GetMainDatabase()->OpenRecordset("Usr", platform::dao::dbOpenTable,
                                                       platform::dao::dbReadOnly);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {Variant(chgdBy)});
    if (!rs.GetNoMatch()) {
      std::string name = TextField(rs, "DESCR");
      if (!name.empty()) return name;
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  return "administrator";
}
