#pragma once

#include <cstdint>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;

// PIT-2K: the housing investment whose loan interest PIT/D deducts. The
// return holds it while PITDPg::NeedsPit2K is true.
class PIT2KPg {
 public:
  static const attach::EditionTable& Editions();

  PIT2KPg() = default;
  PIT2KPg(std::int32_t ownerId, const TaxpayerIdFields* persons) : ownerId_(ownerId), persons_(persons) {}
  void SetOwner(std::int32_t ownerId, const TaxpayerIdFields* persons) {
    ownerId_ = ownerId;
    persons_ = persons;
  }

  std::uint8_t variantIndex = 0;
  std::uint16_t taxYear = 0;
  int investmentKind = 0;  // 0..3
  CAmount totalExpenses;
  CAmount invoicedExpenses;
  std::uint16_t startYear = 0;
  std::uint16_t endYear = 0;
  std::uint16_t loanYear = 0;
  CAmount loanAmount;

  int Validate() const;
  bool WriteXml(XmlElemRef& parent) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages);
  bool PrintInto(CMakeSth& out, bool listMode) const;
  bool PrintByCommand(int command) const;
  int GetPageCount() const { return 1; }

 private:
  bool SpousePresent() const { return persons_ && !IsNipPeselEmpty(persons_[1]); }

  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* persons_ = nullptr;
};
