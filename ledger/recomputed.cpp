#include "ledger/recomputed.h"

namespace {

std::string Zl(CAmount a) { return FormatAmountVariant(a, 0, 2, true) + " zł"; }

}  // namespace

std::string RecomputePeriodsQuestion(const std::string& subject, const std::string& storedName,
                                     const std::string& later,
                                     const std::vector<RecomputedPeriod>& periods) {
  std::string text = subject + ": wcześniejsze okresy zapisano z innych danych niż dzisiejsze:\n";
  for (const RecomputedPeriod& p : periods) {
    text += "- " + p.name + ": ";
    if (p.sumsChanged)
      text += "zmieniły się przychody lub koszty; ";
    else if (p.earlierChanged)
      text += "zmieniły się wcześniejsze okresy; ";
    text += storedName + " " + Zl(p.storedDue) + ", po przeliczeniu " + Zl(p.due);
    if (p.storedDue < p.due)
      text += " - niedopłata " + Zl(p.due - p.storedDue) + " za " + p.name;
    else if (p.due < p.storedDue)
      text += " - nadpłata " + Zl(p.storedDue - p.due) + " za " + p.name;
    text += "\n";
  }
  // Ordynacja podatkowa art. 51 § 2 and art. 53 § 1: an advance unpaid by
  // its date is a tax arrear of its own period and bears interest.
  return text + "Niedopłata jest zaległością swojego okresu: wpłaca się ją za ten okres, z odsetkami za "
                "zwłokę od dnia po terminie płatności (art. 53 Ordynacji podatkowej), nie w kwocie za " +
         later + ".\nPrzeliczyć i zapisać te okresy po kolei?\n(Nie - kwota za " + later +
         " liczy się z okresów tak, jak je zapisano.)";
}
