#pragma once

#include <array>
#include <cstdint>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;

// PIT/M: the income of a parent's minor children, counted in full (part B.1)
// or by half (part B.2), and the summary the return adds to the parent's own.
class PITMPg {
 public:
  static const attach::EditionTable& Editions();

  enum Row { Pensions, Rental, Rights, Other };
  struct Part {
    std::array<CAmount, 4> revenue{}, costs{}, income{}, loss{}, advance{};
    CAmount totalRevenue, totalCosts, totalIncome, totalAdvance;
  };

  PITMPg() = default;
  void SetPerson(std::int32_t ownerId, const TaxpayerIdFields* person) {
    ownerId_ = ownerId;
    person_ = person;
  }

  std::uint8_t variantIndex = 0;
  std::uint16_t taxYear = 0;
  std::array<Part, 2> parts{};
  CAmount halfIncome, halfAdvance, summaryIncome, summaryAdvances;

  int GetDialogId() const { return variantIndex <= 3 ? 441 : variantIndex == 4 ? 442 : 443; }
  bool HasRow(int row) const;
  // What the page's edits do: revenue, costs or advance of a row of a part.
  void EnterRevenue(int part, int row, CAmount a);
  void EnterCosts(int part, int row, CAmount a);
  void EnterAdvance(int part, int row, CAmount a);

  bool IsEmpty() const;
  int GetPageCount() const { return IsEmpty() ? 0 : 1; }
  int Validate() const { return 0; }
  bool WriteXml(XmlElemRef& parent) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages);
  bool PrintInto(CMakeSth& out, bool listMode) const;
  bool PrintByCommand(int command) const;

  void SetHost(AttachmentHost* host) { host_ = host; }
  void SetDisplayed(bool on) { displayed_ = on; }

 private:
  void RecalcIncome(int part);
  void RecalcAdvances(int part);
  // Every field in position order from 6: f(number, amount, decimals, row or -1).
  template <typename Self, typename F>
  static void ForEachField(Self& self, F&& f);

  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* person_ = nullptr;
  AttachmentHost* host_ = nullptr;
  bool displayed_ = false;
};
