#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/xml/xmlelemref.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/spouse.h"

class CMakeSth;

// PIT/ZG: income earned abroad, one attachment per country, up to 12
// countries of one person as tabs. A scale page states per row of sources
// the exempt income, the income for the credit and the tax paid abroad; a
// flat-rate page the income and the tax.
class PITZGPg {
 public:
  static constexpr int kMaxCountries = 12;
  static const attach::EditionTable& Editions();

  struct Country {
    std::string name, code;
    CAmount revenue;  // of the activity, row 2, from variant 1
    std::array<std::array<CAmount, 3>, 6> rows{};
    std::array<CAmount, 3> sums{};
    CAmount flatIncome, flatTax;
  };

  explicit PITZGPg(bool flatRate = false) : flatRate_(flatRate) {}
  void SetPerson(std::int32_t ownerId, const TaxpayerIdFields* person) {
    ownerId_ = ownerId;
    person_ = person;
  }

  std::uint8_t variantIndex = 0;
  std::uint16_t taxYear = 0;
  bool FlatRate() const { return flatRate_; }

  int GetDialogId() const { return variantIndex == 0 ? 461 : variantIndex == 6 ? 463 : 462; }
  int RowCount() const { return variantIndex == 6 ? 5 : 6; }
  int TabCount() const { return tabCount_; }
  int CurrentTab() const { return current_; }
  const Country& Slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }

  // What the page's controls do.
  void SelectCountry(int slot);
  void SetCountryCode(const std::string& code);
  void EnterAmount(int row, int column, CAmount a);  // row 1..6, column 0..2
  void EnterRevenue(CAmount a);
  void EnterFlat(bool tax, CAmount a);
  // Keeps one empty tab after the filled countries; true when tabs changed.
  bool SyncTabs();

  bool AreAmountsEmpty(int slot) const;
  bool IsCountryEmpty(int slot) const;
  int CountCountries() const;
  CAmount SumColumn(int column) const;
  CAmount SumFirstAmount() const;
  CAmount SumSecondAmount() const;
  void CopyCountries(const PITZGPg& other);

  int Validate();
  bool WriteXml(XmlElemRef& parent, bool estate) const;
  [[nodiscard]] int ReadXml(const XmlElemRef& parent, bool showMessages);
  bool PrintInto(CMakeSth& out, bool listMode) const;
  bool PrintByCommand(int command);

  std::string Namespace(bool estate) const;
  void SetHost(AttachmentHost* host) { host_ = host; }
  void SetDisplayed(bool on) { displayed_ = on; }

 private:
  Country& Cur() { return slots_[static_cast<std::size_t>(current_)]; }
  int FilledCount() const;
  void RecalcColumn(int column);
  // The position numbers of a country, as written and printed.
  template <typename C, typename F>
  void ForEachPosition(C& c, F&& f) const;
  int FlatFirst() const;

  bool flatRate_ = false;
  int tabCount_ = 0;
  int current_ = 0;
  std::array<Country, kMaxCountries> slots_{};
  std::int32_t ownerId_ = 0;
  const TaxpayerIdFields* person_ = nullptr;
  AttachmentHost* host_ = nullptr;
  bool displayed_ = false;
};
