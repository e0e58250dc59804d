#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;

// PIT/D: the housing reliefs carried over from earlier years, split between
// the lump-sum and the scale return and, for a separate settlement, between
// taxpayer and spouse. The model holds the data and the logic; the page is a
// view over it.
class PITDPg {
 public:
  static constexpr int kFirst = 10;
  static constexpr int kLast = 35;
  static constexpr int kText = 17;  // P_17, the kind of the housing expenses
  static const attach::EditionTable& Editions();

  PITDPg() = default;
  PITDPg(std::int32_t ownerId, TaxpayerIdFields* persons) : ownerId_(ownerId), persons_(persons) {}
  void SetOwner(std::int32_t ownerId, TaxpayerIdFields* persons) {
    ownerId_ = ownerId;
    persons_ = persons;
  }

  // The return's settings.
  std::uint8_t variantIndex = 0;
  std::uint16_t taxYear = 0;
  std::uint8_t pit2kFlag = 0;
  int splitMode = 0;  // 0 alone, 1 joint, 2 separate

  CAmount Get(int position) const { return amounts_[Index(position)]; }
  // Sets a position without recomputing (the return fills the per-person parts).
  void Set(int position, CAmount a) { amounts_[Index(position)] = a; }
  const std::string& Kind() const { return kind_; }
  void SetKind(std::string kind) { kind_ = std::move(kind); }

  // An amount entered in the page's edit: stores it, recomputes the dependent
  // positions and, while displayed, tells the host.
  void Enter(int position, CAmount a);
  // The check box "PIT-2K".
  void EnterPit2K(bool on);

  void Recalc();
  // 0 when correct, else the control to focus after the message.
  int Validate() const;
  bool WriteXml(XmlElemRef& parent) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages);
  bool PrintByCommand(int command) const;
  // The fields of the printed form.
  bool PrintInto(CMakeSth& out, bool listMode) const;

  bool NeedsPit2K() const { return !Get(10).IsZero() && pit2kFlag; }
  bool IsEmpty() const;
  int GetPageCount() const { return IsEmpty() ? 0 : 1; }
  CAmount GetIncomeDeduction(int person) const;
  CAmount GetHousingDeduction(int person) const;

  // Whether an edit of the position can be typed in (the others are shown only).
  bool IsWritable(int position) const;
  // Edit 6639 and the check box are shown only while they matter.
  bool ShowsKind() const { return !Get(20).IsZero(); }
  bool ShowsPit2K() const { return !Get(10).IsZero(); }
  // The control id of a position (6631 ...).
  static int ControlOf(int position);

  void SetHost(AttachmentHost* host) { host_ = host; }
  void SetDisplayed(bool on) { displayed_ = on; }
  bool SpousePresent() const { return persons_ && !IsNipPeselEmpty(persons_[1]); }
  const TaxpayerIdFields* Persons() const { return persons_; }
  std::int32_t OwnerId() const { return ownerId_; }

 private:
  static std::size_t Index(int position) { return static_cast<std::size_t>(position - kFirst); }
  bool SplitsScale() const { return splitMode == 2 || (splitMode == 1 && variantIndex >= 7); }
  void Diff(int target, int a, int b) { Set(target, Clamp(Get(a) - Get(b))); }
  static CAmount Clamp(CAmount a) { return a.IsNegative() ? CAmount() : a; }
  void Send(AttachNote note) const;

  std::int32_t ownerId_ = 0;
  TaxpayerIdFields* persons_ = nullptr;
  std::array<CAmount, kLast - kFirst + 1> amounts_{};
  std::string kind_ = "(podać rodzaj)";
  AttachmentHost* host_ = nullptr;
  bool displayed_ = false;
};
