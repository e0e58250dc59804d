/*
 * Tests a filled return, stopping at the first failure, and maps positions to the amounts behind
 * them. Validate goes from the tax office through the persons' pages and the main page to the
 * attachments, and reports the place to correct through Focus. The page checks give the number of
 * the failing control, or 0 for a pass, so a nonzero result goes straight into the focus. The
 * attachment predicates decide which forms are tested at all. Checking can also change the return:
 * addition titles are normalised and the 1% amount may be lowered.
 */
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "edeclarations/kit/edekkit.h"
#include "pit28/pagechecks.h"
#include "pit36/edition29/pit36positions.h"
#include "pit36/edition29/pit36return.h"

namespace PIT36_29 {

namespace {
constexpr int kOfficeButton = 4323;

bool Fails(Focus& focus, Page page, int person, int control) {
  focus = {page, person, control};
  return false;
}

// Takes the amount by value because MulDiv and Round work in place; the caller's figure must stay
// as it was.
CAmount Half(CAmount a) { return a.MulDiv(1, 2).Round(2); }
}  // namespace

CAmount Return::At(int position) const {
  const pit36::Slot* s = Layout().positions().Find(position);
  if (!s) return {};
  return s->main ? M(s->control) : S(s->person).v.Get(s->control);
}

// An unknown position yields one shared static, zeroed at every miss, so a write through it never
// reaches the return.
CAmount& Return::AtRef(int position) {
  static CAmount none;
  const pit36::Slot* s = Layout().positions().Find(position);
  if (!s) return none = CAmount();
  return s->main ? M(s->control) : S(s->person).v[s->control];
}

bool Return::IsPitDAttached() const {
  return mainPage.pitDReturn == 1 && (mainPage.pitDFiler == 1 || (mainPage.pitDFiler == 2 && joint));
}

// Complements IsPitDAttached for filers 1 and 2: filer 2 with pitDReturn 1 is attached in a joint
// return and elsewhere otherwise. With filer 0 both give false.
bool Return::PitDElsewhere() const {
  const int a = mainPage.pitDFiler, b = mainPage.pitDReturn;
  return (a == 1 && b != 1) || (a == 2 && (b != 1 || !joint));
}

bool Return::IsPitOUsed() const {
  for (int p = 0; p < 2; ++p)
    if (!S(p).v.Get(7107).IsZero() || !M(7155 + p).IsZero()) return true;
  return pitO.TaxReliefsExceedTax();
}

bool Return::UsesHousingRelief() const {
  return !S(0).v.Get(7113).IsZero() || !S(1).v.Get(7113).IsZero() || !mainPage.pitDTaxRelief.IsZero();
}

bool Return::HasAttachments() const {
  for (int p = 0; p < 2; ++p)
    if (pitB[p].GetPageCount() > 0 || !pitM[p].IsEmpty() || pitZG[p].CountCountries() > 0 ||
        PitWzPageCount(p) > 0)
      return true;
  return IsPitOUsed() || IsPitDAttached() || (mainPage.purpose > 0 && !justification.empty());
}

int Return::ValidateSubject(int p) {
  const SubjPg& s = S(p);
  const std::string who = PersonGenitive(p);
  const std::string tooMuch = "Suma odliczeń od dochodu " + who + " nie może być większa niż dochód";
  using pit28::FailAt;
  if (BusinessPages(p) > 0 && persons[p].nip.empty())
    return FailAt("Ponieważ osoba prowadzi działalność gospodarczą, więc jej identyfikatorem musi być NIP (którego brak)",
                  4322);
  // The three amounts share one limit per person, and exactly 85528 passes: 50000 + 30000 + 6000 =
  // 86000 fails.
  if (CAmount::FromParts(85528, 0) < s.v.Get(7206) + s.v.Get(7207) + s.v.Get(2300))
    return FailAt("Suma przychodów zwolnionych " + who + " nie może być większa niż 85528 zł", 7206);
  // With revenue of 1000.00, costs of 500.00 pass and 500.01 fail.
  if (Half(s.v.Get(7031)) < s.v.Get(7033))
    return FailAt("Koszty pracy wg art.22 ust.9 pkt 3 nie mogą być większe niż 50% przychodów", 7033);
  if (Half(s.v.Get(7064)) < s.v.Get(7066))
    return FailAt("Koszty autorskie wg art.22 ust.9 pkt 1-3 nie mogą być większe niż 50% przychodów", 7066);
  // The entered figure is in edit and the one the return uses in v; a smaller v means the entry
  // did not fit in the income.
  for (int c : {7099, 7100})
    if (s.v.Get(c) < s.edit.Get(c)) return FailAt(tooMuch, c);
  // Stands before the general test of 7102, so that losses above business plus rental income get
  // the more exact message.
  if (s.v.Get(7042) + s.v.Get(7060) < s.edit.Get(7102))
    return FailAt("Straty " + who +
                      " z lat ubiegłych nie mogą być większe niż suma dochodu z pozarolniczej działalności "
                      "gospodarczej i z najmu",
                  7102);
  if (s.v.Get(7102) < s.edit.Get(7102)) return FailAt(tooMuch, 7102);
  if (!s.v.Get(7102).IsZero() && s.lossSources.empty()) return FailAt("Trzeba podać źródła strat z lat ubiegłych", 7101);
  for (int c : {7103, 7104})
    if (s.v.Get(c) < s.edit.Get(c)) return FailAt(tooMuch, c);
  // The foreign part of the contributions (up to 2020; zero on later forms).
  if (s.v.Get(7104) < s.v.Get(7105)) return FailAt(LoadStringId(61253), 7105);
  if (s.v.Get(7086) + s.v.Get(7091) < pitZG[p].SumColumn(1))
    return FailAt("W części D. PIT-36 należy wykazać dochody " + who +
                      ", o których mowa w art.27 ust.9 i 9a ustawy, wykazane w załącznikach PIT/ZG",
                  7030);
  return 0;
}

int Return::ValidateMain() {
  using pit28::FailAt;
  MainPg& m = mainPage;
  if (joint && !jointRefusal.empty()) return FailAt(jointRefusal, 6945);
  if (NeedsAdditionTitles() && !M(7142).IsZero()) {
    m.additionTitles = NormalizeSpaces(m.additionTitles);
    if (m.additionTitles.empty()) return FailAt("Trzeba podać tytuły doliczeń do podatku", 6917);
  }
  for (int p = 0; p < 2; ++p) {
    // The entered contribution is compared only where the person's page lets it be edited.
    if (S(p).healthEditable && M(7151 + p) < m.healthEntered[p])
      return FailAt(std::string("Nie można odliczyć więcej składek na ubezpieczenie zdrowotne ") + PersonGenitive(p) +
                        " niż " + M(7151 + p).FormatEx(true, 2, true, false, true),
                    7151 + p);
    // Their foreign part (up to 2020; zero on later forms).
    if (M(7151 + p) < M(7153 + p)) return FailAt(LoadStringId(61253), 7153 + p);
  }
  for (int p = 0; p < 2; ++p)
    if (M(7186 + p) < M(7188 + p))
      return FailAt(std::string("Podatek ") + PersonGenitive(p) +
                        " wg art.30a ust.9 nie może być większy niż wg art.30a ust.1",
                    7188 + p);
  if (UsesHousingRelief() && m.pitDFiler == 0)
    return FailAt("Są odliczenia mieszkaniowe, więc należy wskazać kto dołącza PIT/D", 2544);
  if (m.pitDFiler == 2 && m.spouseOffice.empty()) return FailAt("Brak nazwy urzędu skarbowego małżonka", 2544);
  if (!M(2535).IsZero()) {
    CAmount limit = M(7172);
    // Tax of 1234.00 gives 12.34, cut to 12.30.
    limit.MulDiv(1, 100).Round(2).Truncate(1);
    // The family's 1 %: of the tax, not of the lump sum.
    if (limit < M(2535) &&
        MsgBox("Kwota dla organizacji pożytku publicznego przekracza 1% należnego podatku.\nPoprawić?",
               MB_YESNO | MB_ICONSTOP) == IDYES) {
      // Yes stores the limit but still returns the control, so validation stops and has to be run
      // again. No keeps the higher amount and goes on to the KRS number.
      M(2535) = limit;
      return 2535;
    }
    if (m.krs.size() != 10) return FailAt("Trzeba podać 10-cyfrowy numer KRS", 2532);
  }
  return pit28::CheckRefundAccount(M(7259), {m.holder, m.iban, m.swift, m.currency});
}

bool Return::ValidatePersonAttachments(int p, Focus& focus) {
  if (pitB[p].GetPageCount() > 0)
    if (const int c = pitB[p].Validate()) return Fails(focus, Page::PitB, p, c);
  if (pitZG[p].CountCountries() > 0)
    if (const int c = pitZG[p].Validate()) return Fails(focus, Page::PitZG, p, c);
  // PIT/WZ tells only pass or fail, so there is no control to name and the focus gets 0.
  if (pitWZ[p].GetPageCount() > 0 && !pitWZ[p].Validate()) return Fails(focus, Page::PitWZ, p, 0);
  return true;
}

// The focus is written only on failure; after a pass it keeps the caller's value.
bool Return::Validate(bool checkAttachments, Focus& focus) {
  if (!CheckTaxOfficeCode(mainPage.officeCode, true)) return Fails(focus, Page::Main, 0, kOfficeButton);
  if (const int c = ValidateSubject(0)) return Fails(focus, Page::Taxpayer, 0, c);
  if (joint && SpousePresent())
    if (const int c = ValidateSubject(1)) return Fails(focus, Page::Spouse, 1, c);
  if (const int c = ValidateMain()) return Fails(focus, Page::Main, 0, c);
  if (!checkAttachments) return true;
  for (int p = 0; p < PersonCount(); ++p)
    if (!ValidatePersonAttachments(p, focus)) return false;
  if (IsPitOUsed())
    if (const int c = pitO.Validate()) return Fails(focus, Page::PitO, 0, c);
  // PIT/2K is reached only through an attached PIT/D that needs it.
  if (IsPitDAttached()) {
    if (const int c = pitD.Validate()) return Fails(focus, Page::PitD, 0, c);
    if (pitD.NeedsPit2K())
      if (const int c = pit2K.Validate()) return Fails(focus, Page::Pit2K, 0, c);
  }
  return true;
}

}  // namespace PIT36_29
