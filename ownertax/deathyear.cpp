#include "ownertax/deathyear.h"

#include "base/msgbox/msgbox.h"
#include "firms/ownerrecord.h"

namespace {

std::string DayText(PackedDate d) { return FormatPackedDate(d, true); }

}  // namespace

YearPart YearPart::Whole(int year) { return {year, MakePackedDate(year, 1, 1), MakePackedDate(year, 12, 31)}; }

bool YearPart::IsWhole() const {
  return year == 0 || (first == MakePackedDate(year, 1, 1) && last == MakePackedDate(year, 12, 31));
}

bool YearPart::TakesAdvanceMonth(int month) const {
  if (year == 0) return true;
  if (first == 0) return false;
  const int from = PackedMonth(first);
  // The deceased's part ends on the day before the death: a month cut short
  // by it is the estate's (his part ends with the month before).
  const int to = last == PackedLastDayOfMonth(year, PackedMonth(last)) ? PackedMonth(last) : PackedMonth(last) - 1;
  return from <= month && month <= to;
}

std::string YearPart::Text() const { return "od " + DayText(first) + " do " + DayText(last); }

std::string SplitYearAtDeath(int year, PackedDate death, YearPart& deceased, YearPart& estate) {
  deceased = estate = YearPart{year, 0, 0};
  if (!IsValidPackedDate(death) || PackedYear(death) != year)
    return "Data śmierci " + (IsValidPackedDate(death) ? DayText(death) : std::string("(brak)")) +
           " nie przypada w roku " + std::to_string(year) + ": roku nie można podzielić między zeznanie zmarłego "
           "i zeznanie przedsiębiorstwa w spadku.";
  estate = {year, death, MakePackedDate(year, 12, 31)};
  PackedDate before = death;
  if (PackedDateAddDays(before, -1) && PackedYear(before) == year)
    deceased = {year, MakePackedDate(year, 1, 1), before};
  return {};
}

OwnersYear OwnersYearOf(bool estate, PackedDate death, int year) {
  if (!estate) return OwnersYear::Own;
  if (!IsValidPackedDate(death)) return OwnersYear::EstateUndated;
  if (year < PackedYear(death)) return OwnersYear::Own;
  return year == PackedYear(death) ? OwnersYear::YearOfDeath : OwnersYear::Estate;
}

std::string PartOfOwnersYear(const OwnerRecord& owner, int year, bool estate, YearPart& part) {
  part = YearPart::Whole(year);
  const PackedDate death = owner.DeathDate();
  const std::string year_ = std::to_string(year);
  switch (OwnersYearOf(owner.IsEstate(), death, year)) {
    case OwnersYear::Own:
      if (!estate) return {};
      if (!owner.IsEstate()) return {};  // no mark: the whole year, as before the date was kept
      return "Właściciel zmarł " + DayText(death) + ": za rok " + year_ +
             " zeznanie składa on sam, nie przedsiębiorstwo w spadku.";
    case OwnersYear::EstateUndated:
      return {};
    case OwnersYear::Estate:
      if (estate) return {};
      return "Właściciel zmarł " + DayText(death) + ": za rok " + year_ +
             " zeznanie składa przedsiębiorstwo w spadku.";
    case OwnersYear::YearOfDeath:
      break;
  }
  YearPart deceased, estatePart;
  if (std::string refusal = SplitYearAtDeath(year, death, deceased, estatePart); !refusal.empty()) return refusal;
  if (estate) {
    part = estatePart;
    return {};
  }
  if (deceased.first == 0)
    return "Właściciel zmarł " + DayText(death) + ": w roku " + year_ +
           " nie ma dni przed śmiercią, zeznanie składa tylko przedsiębiorstwo w spadku.";
  part = deceased;
  return {};
}

std::string UndatedEstateText(int year) {
  return "Właściciel jest oznaczony jako przedsiębiorstwo w spadku, ale nie podano daty jego śmierci.\n"
         "Zeznanie przedsiębiorstwa w spadku obejmie cały rok " +
         std::to_string(year) +
         ", a w roku śmierci przychody i zaliczki do dnia śmierci należą do zeznania zmarłego.\n"
         "Datę śmierci podaj w danych osobowych właściciela. Czy mimo to przygotować zeznanie za cały rok?";
}

bool LoadSourceFiguresOf(const IncomeSrcRec& source, int year, const YearPart& part, bool decemberFlag,
                         CAmount revenues[12], CAmount costs[12]) {
  if (part.IsWhole())
    return LoadZrdStatRevenueCosts(source.id, year, revenues, costs, source.isFirm != 0, decemberFlag);
  if (part.first == 0) {
    // A part of no day takes nothing.
    for (int m = 0; m < 12; ++m) revenues[m] = costs[m] = CAmount();
    return true;
  }
  return LoadRevenueCostsOfDays(source, year, part.first, part.last, decemberFlag, revenues, costs);
}

void KeepAdvanceMonths(const YearPart& part, CAmount* due, CAmount* paid, CAmount& dueTotal, CAmount& paidTotal) {
  dueTotal = paidTotal = CAmount();
  for (int m = 0; m < 12; ++m) {
    if (!part.TakesAdvanceMonth(m + 1)) due[m] = paid[m] = CAmount();
    dueTotal += due[m];
    paidTotal += paid[m];
  }
}

bool ReturnPartOfYear(std::int32_t ownerId, int year, bool estate, bool ask, YearPart& part) {
  part = YearPart::Whole(year);
  OwnerRecord owner;
  if (!owner.Load(ownerId)) return true;
  if (const std::string refusal = PartOfOwnersYear(owner, year, estate, part); !refusal.empty()) {
    if (ask) MsgBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return !(estate && ask && OwnersYearOf(owner.IsEstate(), owner.DeathDate(), year) == OwnersYear::EstateUndated &&
           MsgBox(UndatedEstateText(year), MB_OKCANCEL | MB_ICONWARNING) != IDOK);
}
