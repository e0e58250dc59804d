#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "ownertax/spouse.h"

class CDateCombo;
class CheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// "Małżonek": the owner's spouse for the year, stored as the row of the
// year; the address may be the owner's. The NIP or PESEL typed fills the
// rest from the owner's cooperating persons or the owners.
class SpouseDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 960;
  static constexpr int kSameAddressId = 2711;
  static constexpr int kCountryButtonId = 2712;
  static constexpr int kOfficeButtonId = 6757;

  SpouseDlg(std::int32_t ownerId, int year, const std::string& ownerShortName, QWidget* parent = nullptr);

  // Reads the spouse of the year; false (told) when it cannot be read.
  bool Load() { return LoadSpouseRecord(loaded_, ownerId_, year_); }
  // The record the controls hold.
  SpouseRecord ReadControls();

  QLineEdit* Field(int i) const { return edits_[static_cast<std::size_t>(i)]; }
  QLineEdit* Nip() const { return edits_[0]; }
  QLineEdit* LastName() const { return edits_[1]; }
  QLineEdit* FirstName() const { return edits_[2]; }
  QLineEdit* Pesel() const { return edits_[3]; }
  QComboBox* Voivodeship() const { return voivodeship_; }
  CDateCombo* BirthDate() const { return birth_; }
  CheckBox* SameAddress() const { return sameAddress_; }
  QWidget* AddressBlock() const { return address_; }

  void OnCommand(int id) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  enum Text {
    kNip,
    kLast,
    kFirst,
    kPesel,
    kOffice,
    kCountryCode,
    kCountry,
    kCounty,
    kCommune,
    kTown,
    kStreet,
    kHouse,
    kFlat,
    kPostal,
    kPostOffice,
    kTextCount
  };
  void Show(const SpouseRecord& r);
  void ShowSameAddress(bool same);
  void LookupByNip();
  void LookupByPesel();
  bool Save(const SpouseRecord& r);

  std::int32_t ownerId_;
  int year_;
  std::string ownerShortName_;
  SpouseRecord loaded_;
  std::array<QLineEdit*, kTextCount> edits_{};
  QComboBox* voivodeship_;
  CDateCombo* birth_;
  CheckBox* sameAddress_;
  QWidget* address_;
};

// The hub's "&Małżonek...".
void ShowSpouseDlg(std::int32_t ownerId, int year, const std::string& ownerShortName, QWidget* parent);
