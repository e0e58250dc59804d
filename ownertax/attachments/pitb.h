#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "firms/shares.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/sourcelists.h"
#include "ownertax/spouse.h"

class CMakeSth;

// One activity carried on alone (part B of the editions 12 to 16).
struct PITB_B_Row {
  std::string kind, place, regon;
  CAmount revenue, costs;
};

// One partnership (part C of the editions 12 to 16).
struct PITB_C_Row {
  std::string name, place, nip, regon;
  ShareRatio share = ShareRatio::Whole();
  CAmount revenue, costs, ownerRevenue, ownerCosts;
};

// PIT/B of the form editions 12 to 16 (the returns up to 2018): activities,
// partnerships, their sums and, from edition 15, the statements on the tax
// documentation. Sheets of up to two activities and three partnerships.
class PITBPg {
 public:
  static const attach::EditionTable& Editions();

  PITBPg() = default;
  PITBPg(std::int32_t ownerId, const TaxpayerIdFields* person) : ownerId_(ownerId), person_(person) {}
  void SetOwner(std::int32_t ownerId, const TaxpayerIdFields* person) {
    ownerId_ = ownerId;
    person_ = person;
  }

  std::uint8_t variant = 0;
  std::uint16_t taxYear = 0;
  std::vector<PITB_B_Row> activities;
  std::vector<PITB_C_Row> partnerships;
  CAmount totalRevenue, totalCosts;
  bool statements[3] = {false, false, false};

  int GetDialogId() const { return variant <= 3 ? 819 : 820; }
  int GetPageCount() const;
  void ClearActivities() { activities.clear(); }
  void ClearPartnerships() { partnerships.clear(); }
  bool FillFromSources(const CIncomeSrcList0& sources, int& answer);
  int Validate();
  bool WriteXml(XmlElemRef& parent, bool linear, bool estate) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& root, bool showMessages, const std::string& nip,
                            int year, int& answer);
  bool PrintInto(CMakeSth& out, int mode) const;
  bool PrintByCommand(int command);

  std::string Namespace(bool linear, bool estate) const;
  int SelectedActivity() const { return selectedActivity_; }
  int SelectedPartnership() const { return selectedPartnership_; }
  void SetDisplayed(bool on) { displayed_ = on; }

 private:
  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* person_ = nullptr;
  bool displayed_ = false;
  int selectedActivity_ = -1, selectedPartnership_ = -1;
};
