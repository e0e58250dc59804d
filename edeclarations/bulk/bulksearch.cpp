/*
 * Walks the firms in name order and then the owners, gathering the register rows of one status
 * into a single BulkSearchResult for the installed dialog runner. SearchDeclarationsToSign drives
 * the walk through SearchBulkDeclarations, which calls SearchFirm and SearchOwner; both read their
 * rows with CollectBulkEntries. The result is shared by all these steps and carries the entries,
 * the display names, the counts of what missing rights left out and the overflow flag, which ends
 * the walk once set.
 */
#include "edeclarations/bulk/bulksearch.h"

#include <strings.h>

#include <utility>

#include "base/msgbox/msgbox.h"
#include "base/text/numbers.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/kit/runprogress.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/register/employees.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

// The function-local static is built on first use, so a runner can be installed even during
// another unit's static initialisation.
BulkDialogRunner& DialogRunner() {
  static BulkDialogRunner runner;
  return runner;
}

std::string Field(CdbRecordset& rs, const char* name) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return text;
}

// With no current user the right counts as granted.
bool Right(int rightClass, int option, std::int32_t object) {
  const CurrentUser* user = GetCurrentUser();
  return !user || user->HasRight(static_cast<std::int16_t>(rightClass),
                                 static_cast<std::int16_t>(option), object, false);
}

CdbRecordset OpenStatusIndex(DbRef& db) {
  CdbRecordset rs = db.GetDatabase()->OpenRecordset(
      EdekRegisterTableName(), platform::dao::dbOpenTable, platform::dao::dbReadOnly);
  // The Seek in CollectBulkEntries passes a sub key and a status, in that order, and relies on
  // this index being current.
  rs.SetIndex("status");
  return rs;
}

std::string SearchLabel(bool sign) {
  return sign ? "deklaracji gotowych do podpisania" : "podpisanych deklaracji";
}

// One firm, its register and its employees' rows; false when its employees
// could not be read (the search ends).
bool SearchFirm(bool sign, std::int32_t firmId, const std::string& firmName, BulkSearchResult& r) {
  bool skipPayroll = false;
  bool skipVat = false;
  if (IsLoginSecurityOn()) {
    // Lacking this right leaves out the whole firm, employees included, before its database is
    // opened; it counts as one firm, not by its declarations.
    if (!Right(2, 9, firmId)) {
      ++r.skipped.firms;
      return true;
    }
    skipPayroll = !Right(2, 8, firmId);
    skipVat = !Right(2, 2, firmId);
  }
  const std::int32_t subject = MakeSubjectId(false, firmId);
  bool added = false;
  bool ok = true;
  try {
    DbRef db;
    OpenFirmDatabase(db, firmId);
    CdbRecordset rs = OpenStatusIndex(db);
    added = CollectBulkEntries(rs, sign, subject, "", r.entries, kMaxBulkEntries, r.overflow,
                               skipPayroll, r.skipped.payroll, skipVat, r.skipped.vat);
    if (!r.overflow) {
      std::vector<EmployeeEntry> employees;
      try {
        employees = LoadEmployees(*db.GetDatabase(), true);
      } catch (const CdbException& e) {
        ShowDaoError(e);
        // Rows already collected stay in the result, but the false return makes
        // SearchBulkDeclarations fail and its caller drop everything.
        ok = false;
      }
      for (const EmployeeEntry& e : employees) {
        if (r.overflow) break;
        // The VAT filter is off for employees' rows, so r.skipped.vat grows only from the firm's
        // own rows.
        if (CollectBulkEntries(rs, sign, subject, FormatHex(e.id), r.entries, kMaxBulkEntries,
                               r.overflow, skipPayroll, r.skipped.payroll, false, r.skipped.vat)) {
          added = true;
          r.names[MakeSubjectKey(firmId, false, e.id)] = e.surname + " " + e.firstName;
        }
      }
    }
  } catch (const CdbException& e) {
    // The firm's register cannot be read: the rest of the firm is skipped.
    ShowDaoError(e);
  }
  // The firm's name is also stored when only an employee's row was added, because that entry
  // carries the firm as its subject.
  if (added) r.names[MakeSubjectKey(firmId, false, 0)] = firmName;
  return ok;
}

void SearchOwner(bool sign, std::int32_t ownerId, const std::string& ownerName,
                 BulkSearchResult& r) {
  if (IsLoginSecurityOn() && !Right(3, 9, ownerId)) {
    ++r.skipped.owners;
    return;
  }
  try {
    DbRef db;
    OpenOwnerDatabase(db, ownerId);
    CdbRecordset rs = OpenStatusIndex(db);
    // Both filters are off for an owner, so this one variable can stand in for both counters and
    // stays 0.
    int none = 0;
    if (CollectBulkEntries(rs, sign, MakeSubjectId(true, ownerId), "", r.entries, kMaxBulkEntries,
                           r.overflow, false, none, false, none))
      r.names[MakeSubjectKey(ownerId, true, 0)] = ownerName;
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
}

}  // namespace

bool SkippedForRights(const std::string& symbol, bool skipPayroll, int& payroll, bool skipVat,
                      int& vat) {
  // The payer test comes first and returns, so a declaration is never counted in both counters.
  if (skipPayroll && IsPayerDeclarationSymbol(symbol)) {
    ++payroll;
    return true;
  }
  if (skipVat && IsVatDeclarationSymbol(symbol)) {
    ++vat;
    return true;
  }
  return false;
}

bool CollectBulkEntries(CdbRecordset& rs, bool sign, std::int32_t subject, const std::string& sub,
                        std::vector<BulkEntry>& entries, std::size_t limit, bool& overflow,
                        bool skipPayroll, int& payroll, bool skipVat, int& vat) {
  const std::int16_t sought = sign ? kEdekReady : kEdekSigned;
  bool added = false;
  try {
    // Lands on the first row at or after the pair of sub key and status. Matching rows are
    // adjacent in the index, so the loop can stop at the first row that differs in either.
    rs.Seek(">=", {Variant(sub), Variant(sought)});
    for (; !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t status = 0;
      ReadFieldAsShort(rs, "status", &status);
      if (strcasecmp(Field(rs, "sub").c_str(), sub.c_str()) != 0 || status != sought) break;
      // The size covers everything found so far in the whole search, not just this sub key. With a
      // limit of 2048, exactly 2048 matching rows leave overflow unset; it takes one more to set
      // it.
      if (entries.size() >= limit) {
        overflow = true;
        break;
      }
      const std::string symbol = Field(rs, "symbol");
      if (SkippedForRights(symbol, skipPayroll, payroll, skipVat, vat)) continue;
      BulkEntry e;
      e.subject = subject;
      e.sub = sub;
      ReadFieldAsLong(rs, "id", &e.rowId);
      std::int32_t date = 0;
      ReadFieldAsLong(rs, "from_date", &date);
      e.firstDay = static_cast<PackedDate>(date);
      ReadFieldAsLong(rs, "thru_date", &date);
      e.lastDay = static_cast<PackedDate>(date);
      e.symbol = symbol.substr(0, 12);
      // The edition is worked out from the full symbol, not from the one cut to 12 characters
      // above.
      e.edition = static_cast<std::uint8_t>(FormVersionFromName(symbol, Field(rs, "name")));
      ReadFieldByte(rs, "type", &e.type);
      ReadFieldByte(rs, "korekta", &e.korekta);
      e.flags = BulkEntry::kChecked;
      if (!sign) {
        std::uint8_t auth = 0;
        ReadFieldByte(rs, "auth", &auth);
        // A stored auth of 2 becomes 0x20, making the flags 0xA0. The mask with 3 keeps other bits
        // from spilling into the rejected and checked flags.
        e.flags |= static_cast<std::uint8_t>((auth & 3) << 4);
      }
      entries.push_back(std::move(e));
      added = true;
    }
  } catch (const CdbException& e) {
    // Entries appended before the error are kept, and added still reports them, so the caller
    // stores their names.
    ShowDaoError(e);
  }
  return added;
}

bool SearchBulkDeclarations(bool sign, BulkSearchResult& r) {
  const std::unique_ptr<RunProgress> progress = CreateRunProgress(false);
  progress->SetText("Wyszukiwanie " + SearchLabel(sign));
  try {
    CdbRecordset firms = GetMainDatabase()->OpenRecordset("Firma", platform::dao::dbOpenTable,
                                                          platform::dao::dbReadOnly);
    firms.SetIndex("NAZWA_SKROC");
    if (!firms.GetEOF()) {
      progress->SetText("Wyszukiwanie deklaracji firm i ich pracowników");
      progress->SetRange(static_cast<int>(firms.GetRecordCount()));
      progress->SetPos(0);
    }
    for (int step = 1; !firms.GetEOF() && !r.overflow; firms.MoveNext(), ++step) {
      std::int32_t id = 0;
      ReadFieldAsLong(firms, "ID", &id);
      // Only a failed reading of the employees ends the search here; a firm whose register cannot
      // be opened is reported and passed over.
      if (!SearchFirm(sign, id, Field(firms, "NAZWA_SKROC"), r)) return false;
      progress->SetPos(step);
    }
    if (!r.overflow) {
      CdbRecordset owners = GetMainDatabase()->OpenRecordset("Wsl", platform::dao::dbOpenTable,
                                                             platform::dao::dbReadOnly);
      owners.SetIndex("NAZWA");
      progress->SetText("Wyszukiwanie deklaracji właścicieli");
      progress->SetRange(static_cast<int>(owners.GetRecordCount()));
      progress->SetPos(0);
      for (int step = 1; !owners.GetEOF() && !r.overflow; owners.MoveNext(), ++step) {
        std::int32_t id = 0;
        ReadFieldAsLong(owners, "ID", &id);
        SearchOwner(sign, id, Field(owners, "NAZWISKO") + " " + Field(owners, "IMIE1"), r);
        progress->SetPos(step);
      }
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

std::string RightsSkipsText(const RightsSkips& s, bool future) {
  // The endings complete the stem "uwzględni", giving "uwzględniamy" or "uwzględniono".
  const std::string ending = future ? "amy" : "ono";
  std::string text;
  if (s.firms || s.owners) {
    text = "Z powodu braku uprawnień do podpisywania i składania deklaracji nie uwzględni" +
           ending + " deklaracji ";
    // One firm and two owners give "1 firmy oraz 2 właścicieli"; the singular endings apply only
    // to a count of 1.
    if (s.firms) text += std::to_string(s.firms) + " firm" + (s.firms == 1 ? "y" : "");
    if (s.owners) {
      if (s.firms) text += " oraz ";
      text += std::to_string(s.owners) + " właściciel" + (s.owners == 1 ? "a" : "i");
    }
  }
  if (s.payroll || s.vat) {
    // Opens a sentence of its own when no firm or owner was left out, and otherwise continues
    // after the first one.
    text += text.empty() ? "N" : ".\nPonadto n";
    text += "ie uwzględni" + ending + " ";
    if (s.payroll)
      text += std::to_string(s.payroll) +
              " deklaracji z powodu braku uprawnień do obsługi kadrowo-płacowej";
    if (s.vat) {
      if (s.payroll) text += " oraz ";
      text += std::to_string(s.vat) +
              " deklaracji z powodu braku uprawnień do sporządzania deklaracji VAT";
    }
  }
  return text;
}

bool ConfirmRightsSkips(const RightsSkips& skipped, bool future) {
  const std::string text = RightsSkipsText(skipped, future);
  // With nothing left out there is no question, and false lets the caller go on.
  if (text.empty()) return false;
  return MsgBox(text, MB_OKCANCEL | MB_ICONWARNING) != IDOK;
}

BulkDialogRunner SetBulkDialogRunner(BulkDialogRunner runner) {
  // Hands back the previous runner, so a caller can put it back later.
  return std::exchange(DialogRunner(), std::move(runner));
}

void SearchDeclarationsToSign(bool sign) {
  BulkSearchResult r;
  // The error was already shown where it was caught, so nothing more is said here.
  if (!SearchBulkDeclarations(sign, r)) return;
  const std::string label = SearchLabel(sign);
  // The overflow question replaces the one about missing rights; the user never gets both.
  if (r.overflow) {
    if (MsgBox("Jest zbyt wiele " + label + ".\nUwzględnione będzie tylko " +
                   std::to_string(kMaxBulkEntries) + " z nich.",
               MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return;
  } else if (ConfirmRightsSkips(r.skipped, true)) {
    return;
  }
  // Comes after the rights question, so a user whose missing rights emptied the result learns of
  // that first.
  if (r.entries.empty()) {
    MsgBox("Nie znaleziono " + label, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The runner may change the entries, but they live only until this function returns, so it must
  // not keep the references.
  if (DialogRunner()) DialogRunner()(sign, r.entries, r.names);
}
