#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;

// One donation of part D.
struct PitOGiftRow {
  std::string name, countryCode, countryName;
  std::string town, street, house, flat, postalCode, postOffice;  // editions 17 to 22
  CAmount amount[2];
  bool IsFilled() const { return !amount[0].IsZero() || !amount[1].IsZero(); }
};

// One child of part E.
struct PitOChildRow {
  std::string pesel, firstName, surname;
  PackedDate birth = 0;
  std::uint8_t wholeYear[2] = {0, 0};
  std::array<std::array<std::uint8_t, 12>, 2> months{};  // editions 17 to 22
  CAmount relief[2];
  std::uint8_t monthCount[2] = {0, 0};
  std::uint8_t family[2] = {0, 0};
  // 2 with a relief, 1 with only the family relief, 0 absent.
  int GetFillState() const {
    if (!relief[0].IsZero() || !relief[1].IsZero()) return 2;
    return family[0] || family[1] ? 1 : 0;
  }
};

// PIT/O: the deductions from income and from tax, the donations and the
// children of an annual return, editions 17 to 30 (30 PIT-28's only). The return sets edition,
// year and kind, fills the page, hands in incomes and taxes and reads the
// totals back.
class PITOPg {
 public:
  static constexpr int kMaxRows = 99;

  // The amount pairs and single items of parts B and C, in position order.
  enum Item {
    PublicTask, Religious, Blood, Vocational, Saxon, Covid, Tablets, SeparateActs, Rehab, Refund,
    InternetFlags, Internet, NewTech, Thermo, Ikze, Union, Monuments, Shares26hc,
    OtherIncomeText, OtherIncome, IncomeTotal, Apprentice, Activation, ChildCount, ChildDisabled,
    ChildApplied, Abolition, OtherTaxText, OtherTax, TaxTotal, kItems
  };

  PITOPg() = default;
  PITOPg(std::int32_t ownerId, TaxpayerIdFields* persons) : ownerId_(ownerId), persons_(persons) {}

  std::uint8_t edition = 17;
  std::int16_t taxYear = 0;
  int returnKind = 0;  // 0 PIT-28, 1 PIT-36 alone, 2 joint, 3 PIT-36L
  // The return is an estate's (PIT-36S, PIT-36LS): the child relief belongs
  // to a parent (PIT act art. 27f), so part E is neither computed nor written.
  bool estate = false;

  CAmount donationBaseIncome[2], incomeCap[2], taxCap[2];
  std::array<std::array<CAmount, 2>, kItems> amounts{};  // by Item; totals and relief among them
  std::string otherIncomeText, otherTaxText;
  std::uint8_t childCount = 0;
  std::uint8_t childDisabled = 0;
  CAmount childReliefFull[2];
  std::vector<PitOGiftRow> gifts;
  std::vector<PitOChildRow> children;
  std::uint8_t internetUsed[2][2] = {{0, 0}, {0, 0}};  // [person][previous year, the year before]

  CAmount& At(Item i, int p) { return amounts[i][static_cast<std::size_t>(p)]; }
  CAmount At(Item i, int p) const { return amounts[i][static_cast<std::size_t>(p)]; }
  CAmount IncomeTotalOf(int p) const { return At(IncomeTotal, p); }
  CAmount TaxTotalOf(int p) const { return At(TaxTotal, p); }
  CAmount AppliedReliefOf(int p) const { return At(ChildApplied, p); }

  int GetDialogId() const { return edition <= 19 ? 305 : edition <= 22 ? 306 : 307 + (edition - 23); }
  // The position of an item in the edition, 0 when the edition has none.
  int PositionOf(Item i) const;
  bool Has(Item i) const { return PositionOf(i) != 0; }

  CAmount ChildRelief(int index, int months) const;
  void SetIncome(int person, CAmount a, bool display);
  void SetTax(int person, CAmount a, bool display);
  void RecalcAll();
  void RecalcIncome(int person, bool display);
  void RecalcTax(int person, bool display, bool limitChildRelief, bool notify);
  bool TaxReliefsExceedTax() const;
  // Part E holds a child or a child relief.
  bool CarriesChildren() const;
  int GetPageCount() const;
  void RecountChildren();

  // What the page's controls do.
  void EnterAmount(Item i, int person, CAmount a);
  void EnterChildMonths(int child, int person, int months);
  void EnterChildRelief(int child, int person, CAmount a);

  int Validate();
  bool WriteXml(XmlElemRef& parent) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages);
  // Every page of the printout; the last one is left for the caller to make.
  bool PrintInto(CMakeSth& out, int mode) const;
  bool PrintByCommand(int command);

  std::string Namespace() const;
  std::string SystemCode() const;
  int CurrentChild() const { return currentChild_; }
  int CurrentGift() const { return currentGift_; }
  void SetHost(AttachmentHost* host) { host_ = host; }
  void SetDisplayed(bool on) { displayed_ = on; }
  bool SpousePresent() const { return persons_ && !IsNipPeselEmpty(persons_[1]); }

 private:
  int Persons() const { return returnKind == 2 ? 2 : 1; }
  void Send(AttachNote note, int person) const {
    if (host_ && displayed_) host_->Notify(note, this, person);
  }
  void SumChildRelief(int person);
  // The IKZE payments of a person within the limit the return answers: 0
  // or the control after the message.
  int CheckIkzeLimit(int person);
  CAmount DonationsB(int p) const;

  std::int32_t ownerId_ = 0;
  TaxpayerIdFields* persons_ = nullptr;
  AttachmentHost* host_ = nullptr;
  bool displayed_ = false;
  int currentChild_ = 0;
  int currentGift_ = 0;
};
