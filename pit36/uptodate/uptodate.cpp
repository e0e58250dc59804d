#include "pit36/uptodate/uptodate.h"

#include <algorithm>
#include <cctype>

#include "base/msgbox/msgbox.h"
#include "base/text/identifiers.h"

namespace uptodate {

const Wording& Pit36Wording() {
  static const Wording w{
      "Nie sposób stwierdzić czy dochody %s z działalności na własne nazwisko są w zeznaniu "
      "aktualne.\n"
      "Edycja zwolnionego przychodu z działalności gospodarczej nie będzie możliwa bez "
      "aktualizacji ww. dochodów.\n"
      "Zaktualizować je?",
      "być może dochody %s z działalności na własne nazwisko (nie sposób stwierdzić)",
      "\n\nUwaga: edycja zwolnionych przychodów z działalności gospodarczej nie będzie możliwa bez "
      "aktualizacji "
      "dochodów.",
      true};
  return w;
}

const Wording& Pit36LWording() {
  static const Wording w{
      "Nie sposób stwierdzić czy dochody z działalności na własne nazwisko są w zeznaniu aktualne.\n"
      "Edycja przychodów zwolnionych nie będzie możliwa bez aktualizacji ww. dochodów.\n"
      "Zaktualizować je?",
      "być może dochody z działalności na własne nazwisko (nie sposób stwierdzić)",
      "\n\nUwaga: edycja przychodów zwolnionych nie będzie możliwa bez aktualizacji dochodów.", false};
  return w;
}

bool SamePartnerships(const std::vector<PITB17_C_Row>& stored, const std::vector<PITB17_C_Row>& fresh,
                      bool ownerParts) {
  if (stored.size() != fresh.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const PITB17_C_Row &s = stored[i], &f = fresh[i];
    if (s.name != f.name || s.nip != DigitsOnly(f.nip) || s.share.FormatPercent(6) != f.share.FormatPercent(6) ||
        s.revenue != f.revenue || s.costs != f.costs)
      return false;
    if (ownerParts && (s.ownerRevenue != f.ownerRevenue || s.ownerCosts != f.ownerCosts)) return false;
  }
  return true;
}

bool SameActivities(const std::vector<PITB_B_Row>& stored, const std::vector<PITB_B_Row>& fresh) {
  return std::equal(stored.begin(), stored.end(), fresh.begin(), fresh.end(),
                    [](const PITB_B_Row& s, const PITB_B_Row& f) {
                      return s.kind == f.kind && s.place == f.place && s.regon == f.regon &&
                             s.revenue == f.revenue && s.costs == f.costs;
                    });
}

bool SamePartnerships(const std::vector<PITB_C_Row>& stored, const std::vector<PITB_C_Row>& fresh) {
  return std::equal(stored.begin(), stored.end(), fresh.begin(), fresh.end(),
                    [](const PITB_C_Row& s, const PITB_C_Row& f) {
                      return s.name == f.name && s.place == f.place && s.regon == f.regon &&
                             DigitsOnly(s.nip) == DigitsOnly(f.nip) &&
                             s.share.FormatPercent(6) == f.share.FormatPercent(6) && s.revenue == f.revenue &&
                             s.costs == f.costs && s.ownerRevenue == f.ownerRevenue &&
                             s.ownerCosts == f.ownerCosts;
                    });
}

namespace {

// The text with "%s" replaced by the persons joined with " i ".
std::string WithPersons(const std::string& text, const std::vector<std::string>& persons) {
  std::string who;
  for (const std::string& p : persons) {
    if (p.empty()) continue;
    if (!who.empty()) who += " i ";
    who += p;
  }
  std::string out = text;
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, who);
  // A return of one person has no person word: no double blank is left.
  if (who.empty() && at != std::string::npos && at > 0 && out[at - 1] == ' ' && out[at] == ' ')
    out.erase(at, 1);
  return out;
}

}  // namespace

std::string Question(Findings f, const Wording& w) {
  if (f.items.empty())
    return f.uncertain.empty() ? std::string() : WithPersons(w.uncertainOnly, f.uncertain);
  if (!f.uncertain.empty())
    f.items.push_back({WithPersons(w.uncertainItem, f.uncertain), true, false});
  std::string text = "Zeznanie jest nieaktualne.\nZmienił";
  if (f.items.size() == 1) {
    const Item& item = f.items[0];
    if (item.plural)
      text += 'y';
    else if (item.feminine && w.feminineVerb)
      text += 'a';
    text += " się " + item.text + ".";
  } else {
    text += "y się:";
    for (const Item& item : f.items) text += "\n - " + item.text;
    text += "\n";
  }
  text += "\nZaktualizować?";
  if (f.incomeWarning || !f.uncertain.empty()) text += w.warning;
  return text;
}

Outcome Run(StoredReturnCheck& check, const Wording& wording) {
  if (!check.FillFresh()) {
    // Half-filled zeros must never replace filed figures: OK opens the
    // stored return as it is.
    return MsgBox("Nie udało się sprawdzić aktualności zeznania",
                  MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK
               ? Outcome::Kept
               : Outcome::Refused;
  }
  if (const std::string text = check.Incomparable(); !text.empty()) {
    MsgBox(text, MB_OK | MB_ICONEXCLAMATION);
    return Outcome::Kept;
  }
  const std::string question = Question(check.Compare(), wording);
  if (question.empty()) return Outcome::UpToDate;
  const unsigned icon = wording.stopIcon ? MB_ICONSTOP : MB_ICONEXCLAMATION;
  if (MsgBox(question, MB_YESNO | icon) != IDYES) return Outcome::Kept;
  return check.Update() ? Outcome::Updated : Outcome::Refused;
}

}  // namespace uptodate
