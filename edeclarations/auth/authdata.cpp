/*
 * Prior-year incomes are kept in the auth table under a person's NIP and PESEL digits, and one of
 * them goes into a document as proof of identity. Building the document finds the person in its
 * XML, completes the birth date, and asks for the income through an installed dialog callback
 * prefilled from the table. A changed amount is written back through the same store routine that
 * the incomes editor uses. The amount -1 runs through all of it as "unknown": it marks a missing
 * row, a cancelled dialog and a row to delete.
 */
#include "edeclarations/auth/authdata.h"

#include "base/dates/clock.h"
#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"
#include "base/xml/xmldate.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/signing/c14n.h"
#include "edeclarations/xml/idblocks.h"
#include "platform/dao/dao.h"
#include "platform/win/collate.h"
#include "shell/app/appstate.h"

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

namespace {

const CAmount kUnknownIncome = CAmount::FromParts(-1, 0);

// A static inside the function is built on first use, so a callback can be installed even while
// other files' globals are being initialised.
IncomesEditor& IncomesEditorSlot() {
  static IncomesEditor editor;
  return editor;
}

AuthorizationAsker& AuthAskerSlot() {
  static AuthorizationAsker asker;
  return asker;
}

// Seek needs a table-type recordset with a current index; its keys are then given as identifier
// first, year second.
CdbRecordset OpenAuthTable() {
  CdbRecordset rs = GetMainDatabase()->OpenRecordset("auth", platform::dao::dbOpenTable);
  rs.SetIndex("id_yr");
  return rs;
}

// NIP comes before PESEL and an empty one is dropped, so a person has zero, one or two
// identifiers.
std::vector<std::string> Identifiers(std::string_view nip, std::string_view pesel) {
  std::vector<std::string> ids;
  for (std::string id : {DigitsOnly(nip), DigitsOnly(pesel)})
    if (!id.empty()) ids.push_back(std::move(id));
  return ids;
}

void WriteIncome(CdbRecordset& rs, const std::string& id, int year, CAmount amount) {
  rs.Seek("=", {Variant(id), Variant(static_cast<std::int16_t>(year))});
  const bool found = !rs.GetNoMatch();
  // Unknown is never stored as -1: an existing row is deleted, and a missing one is left missing.
  if (amount == kUnknownIncome) {
    if (found) rs.Delete();
    return;
  }
  if (found) {
    rs.Edit();
  } else {
    rs.AddNew();
    SetFieldString(rs, "id", id);
    SetFieldShort(rs, "yr", year);
  }
  WriteFieldAmount(rs, "income", &amount);
  rs.Update();
}

}  // namespace

int LastIncomeYear() { return GetToday().year() - 1; }

std::map<int, CAmount> LoadPriorYearIncomes(std::string_view nip, std::string_view pesel) {
  std::map<int, CAmount> incomes;
  const int last = LastIncomeYear();
  // Every year of the range gets an entry first, so years without a row still show up as unknown.
  for (int y = kFirstIncomeYear; y <= last; ++y) incomes[y] = kUnknownIncome;
  try {
    CdbRecordset rs = OpenAuthTable();
    for (const std::string& id : Identifiers(nip, pesel)) {
      // The seek lands on the first row at or after the identifier's first year; the loop then
      // walks the index until the identifier changes or the year passes the last one. Rows under
      // the PESEL are read second and replace the NIP's amount for the same year.
      rs.Seek(">=", {Variant(id), Variant(static_cast<std::int16_t>(kFirstIncomeYear))});
      while (!rs.GetNoMatch() && !rs.GetEOF()) {
        std::string rowId;
        std::int16_t year = 0;
        ReadFieldString(rs, "id", &rowId);
        ReadFieldAsShort(rs, "yr", &year);
        if (rowId != id || year > last) break;
        GetAmountField(rs, "income", incomes[year]);
        rs.MoveNext();
      }
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  return incomes;
}

bool StorePriorYearIncomes(std::string_view nip, std::string_view pesel,
                           const std::map<int, CAmount>& incomes) {
  try {
    CdbRecordset rs = OpenAuthTable();
    // All years and identifiers are written in one transaction, so a failure leaves none of them
    // changed. The inner handler rolls back and rethrows, and the outer one tells the user once;
    // an error in opening the table comes before the transaction and needs no rollback.
    GetDbEngine().BeginTrans();
    try {
      for (const auto& [year, amount] : incomes)
        for (const std::string& id : Identifiers(nip, pesel)) WriteIncome(rs, id, year, amount);
      GetDbEngine().CommitTrans();
    } catch (const CdbException&) {
      GetDbEngine().Rollback();
      throw;
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
    return false;
  }
  return true;
}

// Does nothing when the setting is off or the person has no identifier. An amount of -1 removes
// the stored row.
void SavePriorYearIncome(std::string_view nip, std::string_view pesel, int year, CAmount amount) {
  if (!GetProgramSettings().saveIncomes) return;
  if (Identifiers(nip, pesel).empty()) return;
  StorePriorYearIncomes(nip, pesel, {{year, amount}});
}

// The previous callback is returned, so a caller can put it back later.
IncomesEditor SetIncomesEditor(IncomesEditor editor) {
  IncomesEditor old = std::move(IncomesEditorSlot());
  IncomesEditorSlot() = std::move(editor);
  return old;
}

void EditPriorYearIncome(std::string_view nip, std::string_view pesel) {
  if (Identifiers(nip, pesel).empty()) {
    MsgBox("Nie można wykonać tej operacji z powodu braku numeru PESEL i NIP w danych podatnika",
           MB_OK | MB_ICONWARNING);
    return;
  }
  IncomesRequest request;
  request.nip = DigitsOnly(nip);
  request.pesel = DigitsOnly(pesel);
  request.incomes = LoadPriorYearIncomes(nip, pesel);
  // The lambda refers to the local request, so the editor may call it only until it returns, not
  // keep it for later.
  request.store = [&request](const std::map<int, CAmount>& incomes) {
    return StorePriorYearIncomes(request.nip, request.pesel, incomes);
  };
  if (IncomesEditorSlot()) IncomesEditorSlot()(request);
}

AuthorizationAsker SetAuthorizationAsker(AuthorizationAsker asker) {
  AuthorizationAsker old = std::move(AuthAskerSlot());
  AuthAskerSlot() = std::move(asker);
  return old;
}

CAmount AskAuthorizationData(bool hasNip, std::string_view nip, std::string_view pesel,
                             std::string_view firstName, std::string_view surname,
                             PackedDate& birth, int year) {
  AuthorizationRequest r;
  r.hasNip = hasNip;
  r.nip = DigitsOnly(nip);
  r.pesel = DigitsOnly(pesel);
  r.firstName = firstName;
  r.surname = surname;
  r.birth = birth;
  r.year = year;
  r.income = kUnknownIncome;
  try {
    CdbRecordset rs = OpenAuthTable();
    // The NIP's row wins; the PESEL is looked up only when the NIP is empty or has no row for the
    // year.
    for (const std::string& id : {r.nip, r.pesel}) {
      if (id.empty()) continue;
      rs.Seek("=", {Variant(id), Variant(static_cast<std::int16_t>(year))});
      if (!rs.GetNoMatch()) {
        GetAmountField(rs, "income", r.income);
        break;
      }
    }
  } catch (const CdbException& e) {
    // A database error does not stop the request: the dialog still opens, with the income unknown.
    ShowDaoError(e);
  }
  const CAmount prefilled = r.income;
  // Without an installed dialog the result is the same as a cancel, and the caller's birth date
  // stays untouched.
  if (!AuthAskerSlot() || !AuthAskerSlot()(r)) return kUnknownIncome;
  // Only an amount that differs from the prefilled one is written, so confirming the stored value
  // causes no database write.
  if (r.income != prefilled) SavePriorYearIncome(r.nip, r.pesel, year, r.income);
  birth = r.birth;
  return r.income;
}

namespace {

// The birth date of an owner of that name and identifier (table Wsl).
PackedDate OwnerBirthDate(const XmlSubject& s) {
  try {
    CdbRecordset rs = GetMainDatabase()->OpenRecordset("Wsl", platform::dao::dbOpenTable,
                                                       platform::dao::dbReadOnly);
    rs.SetIndex("NAZWA");
    // Owners with the same name lie together in the index, so the walk can stop at the first row
    // with another name.
    rs.Seek(">=", {Variant(s.surname), Variant(s.firstName)});
    const std::string nip = DigitsOnly(s.nip);
    while (!rs.GetNoMatch() && !rs.GetEOF()) {
      std::string surname, first, rowNip, rowPesel;
      ReadFieldString(rs, "NAZWISKO", &surname);
      ReadFieldString(rs, "IMIE1", &first);
      if (!platform::win::EqualsNoCasePl(surname, s.surname) ||
          !platform::win::EqualsNoCasePl(first, s.firstName))
        break;
      ReadFieldString(rs, "NIP", &rowNip);
      ReadFieldString(rs, "PESEL", &rowPesel);
      // The NIP decides when the document has one; otherwise the PESEL must match exactly. This
      // tells namesakes apart.
      if (nip.empty() ? rowPesel == s.pesel : DigitsOnly(rowNip) == nip) {
        CDate birth;
        GetDateField(rs, "DATA_URODZ", birth);
        return birth.ToPacked();
      }
      rs.MoveNext();
    }
  } catch (const CdbException& e) {
    ShowDaoError(e);
  }
  return 0;
}

}  // namespace

std::string BuildAuthorizedDocument(const XmlElemRef& root, const PackedDate* birthHint) {
  const XmlElemRef subject = root.GetChild("Podmiot1");
  // The person element is accepted under either of two prefixes or none; if none is found, the
  // identifiers stay empty and the check below ends the work.
  XmlElemRef person = subject.GetChild("etd:OsobaFizyczna");
  if (!person) person = subject.GetChild("OsobaFizyczna");
  if (!person) person = subject.GetChild("dto:OsobaFizyczna");
  XmlSubject s;
  if (person) ReadPersonIdXmlAnyPrefix(person, s);
  if (s.nip.empty() && s.pesel.empty()) {
    MsgBox("Nie znaleziono danych identyfikacyjnych podatnika", MB_OK | MB_ICONWARNING);
    return {};
  }
  // The document's own date comes first, then the caller's hint, then the owners' table. If all
  // give 0, the dialog has to supply it.
  PackedDate birth = s.birth;
  if (!birth && birthHint) birth = *birthHint;
  if (!birth) birth = OwnerBirthDate(s);
  const bool hasNip = !s.nip.empty();
  // The income asked for is that of two years back: in 2024 it is 2022.
  const CAmount income = AskAuthorizationData(hasNip, s.nip, s.pesel, s.firstName, s.surname, birth,
                                              GetToday().year() - 2);
  if (income.IsNegative() || income.IsNull()) return {};
  XmlElemRef block = XmlElemRef::New("DaneAutoryzujace");
  block.SetAttribute("xmlns", kAuthorizationNamespace);
  // Exactly one identifier is written, the NIP when both are known.
  if (hasNip)
    block.AddChildText("NIP", DigitsOnly(s.nip));
  else
    block.AddChildText("PESEL", s.pesel);
  block.AddChildText("ImiePierwsze", s.firstName);
  block.AddChildText("Nazwisko", s.surname);
  block.AddChildText("DataUrodzenia", FormatXmlDate(birth));
  // Zero is a valid income and is written as a plain "0"; only a negative or null amount ended the
  // work above.
  block.AddChildText("Kwota", income.IsZero() ? "0" : income.FormatEx(false, 2, true, false, false));
  // The block goes into a clone, so the caller's tree stays without it.
  XmlElemRef document = CloneXml(root);
  document.AppendChild(block);
  return document.ToXmlText(true);
}
