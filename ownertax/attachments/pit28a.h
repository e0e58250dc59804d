#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;

// PIT-28/A: the taxpayer's own business activity of the lump-sum return up
// to 2020, its kind, its place and its revenue by lump-sum rate. The page
// keeps its three texts; the amounts are the return's, read through
// pointers to its nine business and nine rental amounts (by rate slot).
class PIT28APg {
 public:
  static constexpr int kTextSize = 240;
  static constexpr int kFormLines = 5;
  static const attach::EditionTable& Editions();

  // A box of the page: its control, the amount's slot, rental or business,
  // and the rate's caption.
  struct Box {
    int control;
    int slot;
    bool rental;
    const char* caption;
  };

  PIT28APg() = default;
  PIT28APg(std::int32_t ownerId, const TaxpayerIdFields* persons) : ownerId_(ownerId), persons_(persons) {}

  std::uint8_t variantIndex = 0;  // 0..7: PIT-28/A(12) to (18)
  std::uint16_t taxYear = 0;
  std::uint8_t isNeeded = 0;
  const CAmount* businessRevenueByRate = nullptr;  // 9 slots
  const CAmount* rentalRevenueByRate = nullptr;    // 9 slots
  std::string activityKind, activityPlace, activityExtra;

  int GetTemplateId() const { return variantIndex == 7 ? 798 : 793; }
  int FirstPosition() const { return variantIndex == 0 ? 7 : 6; }
  // The boxes the variant shows, in the order of the form.
  int BoxCount() const { return variantIndex == 7 ? 8 : 7; }
  static const Box& BoxAt(int i);
  CAmount BoxAmount(int i) const;

  // 0 when correct, else the control to focus after the message.
  int Validate() const;
  bool WriteXml(XmlElemRef& parent) const;
  // 1 read, 0 none, -1 an edition this program does not read (told when asked).
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages);
  // mode 0 filled form, 1 list of positions, 2 forms program.
  bool PrintInto(CMakeSth& out, int mode) const;
  bool PrintByCommand(int command) const;
  int GetPageCount() const { return isNeeded ? 1 : 0; }

  void SetDisplayed(bool on) { displayed_ = on; }

 private:
  CAmount Business(int slot) const { return businessRevenueByRate ? businessRevenueByRate[slot] : CAmount(); }
  CAmount Rental(int slot) const { return rentalRevenueByRate ? rentalRevenueByRate[slot] : CAmount(); }

  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* persons_ = nullptr;
  bool displayed_ = false;
};
