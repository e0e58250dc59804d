#include "pit36/uptodate/uptodate.h"

#include "base/msgbox/msgbox.h"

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
