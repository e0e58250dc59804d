#pragma once

#include <cstdint>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;

// PIT/UZ: the part of the child relief not deducted from the tax, claimed
// back up to the contributions paid. One edition.
class PITUZPg {
 public:
  static const attach::EditionTable& Editions();

  PITUZPg() = default;
  PITUZPg(std::int32_t ownerId, const TaxpayerIdFields* persons) : ownerId_(ownerId), persons_(persons) {}

  std::uint8_t variant = 1;
  std::uint16_t taxYear = 0;
  // Positions 10 to 18 in this order.
  CAmount contributions[2], differences[2], available, amountDue, dueAfter, overpayment, refund;
  // A person's contributions follow the return's (set by the return; a
  // typed amount clears it).
  bool followsRecords[2] = {false, false};

  // The contributions edit of a person.
  void EnterContribution(int person, CAmount a) {
    contributions[person] = a;
    followsRecords[person] = false;
  }

  void Recalc();
  int Validate() const;
  bool WriteXml(XmlElemRef& parent) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages);
  bool PrintInto(CMakeSth& out, bool listMode) const;
  bool PrintByCommand(int command) const;
  int GetPageCount() const { return 1; }

 private:
  bool SpousePresent() const { return persons_ && !IsNipPeselEmpty(persons_[1]); }
  template <typename Self, typename F>
  static void ForEachAmount(Self& self, F&& f);

  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* persons_ = nullptr;
};
