#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "firms/shares.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/deathyear.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"

class CMakeSth;

// One partnership of PIT/B part C.
struct PITB17_C_Row {
  std::string name, nip;
  ShareRatio share = ShareRatio::Whole();
  CAmount revenue, costs;            // the partnership's
  CAmount ownerRevenueFilled;        // the taxpayer's part before the exempt revenue
  CAmount ownerRevenue, ownerCosts;  // the taxpayer's part as filed
};

// A partnership's rows of one source with a partial share: one row with the
// last month's share and the taxpayer's part month by month, or, when the
// return's answer is 1, one row per run of equal shares. The question
// "Czy różne udziały ..." is asked once (answer 0) when the shares differ.
struct PartnershipPart {
  ShareRatio share = ShareRatio::Whole();
  CAmount revenue, costs, ownerRevenue, ownerCosts;
};
std::vector<PartnershipPart> SplitPartnership(const IncomeSrcItem& item, const CAmount revenues[12],
                                              const CAmount costs[12], int& answer);

// PIT/B of the form editions 17 to 21: the activity carried on alone, the
// partnerships, the sums and what changes them, suspension amounts and
// contributions. The scale, flat-rate and estate returns place it.
class PITB17Pg {
 public:
  static constexpr int kInfoLines = 7;
  static constexpr int kInfoLineSize = 81;
  static const attach::EditionTable& Editions();

  PITB17Pg() = default;
  PITB17Pg(std::int32_t ownerId, const TaxpayerIdFields* person) : ownerId_(ownerId), person_(person) {}
  void SetOwner(std::int32_t ownerId, const TaxpayerIdFields* person) {
    ownerId_ = ownerId;
    person_ = person;
  }

  std::uint8_t variant = 0;
  std::uint16_t taxYear = 0;
  // The days of the year the return covers (in the year of death); not set:
  // the whole year.
  YearPart part;
  bool ownActivity = false;
  CAmount ownRevenueFilled, ownRevenue, ownCosts;
  std::vector<PITB17_C_Row> rows;
  CAmount totalRevenue, totalCosts, d1Income, d1Loss, ipBoxIncome;
  CAmount lossAfterReduction, incomeToAdd, incomeAfterAdding, d3Income, d3Loss;
  CAmount suspensionRevenue, suspensionCosts, unreductedContributions;
  char info[kInfoLines][kInfoLineSize] = {};

  int GetDialogId() const { return variant == 0 ? 821 : variant <= 2 ? 822 : 823; }
  void ClearPartnerships() { rows.clear(); }
  // Fills from the owner's sources of general rules; answer is shared by the
  // return's pages (0 not asked, 1 runs of shares as rows, -1 a row per
  // source). False after a load error (told).
  bool FillFromSources(const CIncomeSrcList0& sources, int& answer);
  void Recalc();
  void ApplyRevenueLimit(CAmount limit);
  CAmount GetTotalIncome() const;
  bool HasData() const;
  int GetPageCount() const;
  // The IP-box income typed in the page's edit.
  void EnterIpBoxIncome(CAmount a);

  int Validate();
  bool WriteXml(XmlElemRef& parent, bool linear, bool estate) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& root, bool showMessages, const std::string& nip,
                            int year, int& answer, bool skipShareTest);
  bool PrintInto(CMakeSth& out, int mode) const;
  bool PrintByCommand(int command);

  std::string Namespace(bool linear, bool estate) const;
  std::string InfoText() const;
  int SelectedRow() const { return selected_; }
  void SetHost(AttachmentHost* host) { host_ = host; }
  void SetDisplayed(bool on) { displayed_ = on; }

 private:
  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* person_ = nullptr;
  AttachmentHost* host_ = nullptr;
  bool displayed_ = false;
  int selected_ = -1;
};
