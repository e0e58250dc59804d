#pragma once

#include <array>
#include <string>

#include "baseui/ui/dialogs/basepage.h"

class CMaskEdit;
class ComboBox;
class PushBtn;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Base0Sheet;

// The address page of the owner's (kind 1), firm's (kind 2, the place of
// business) and employee's or cooperating person's (kind 3) sheets: a Polish or
// foreign postal address with the administrative units the tax forms need,
// the country from the "country" dictionary, phone, fax and e-mail.
class CAddrPg : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 270;

  explicit CAddrPg(int kind, QWidget* parent = nullptr);
  ~CAddrPg() override;

  int Kind() const { return kind_; }

  // Checks the country code and the e-mail address before the sheet accepts;
  // false after the user was told (the page is activated, the focus on the
  // field to correct).
  bool Validate(Base0Sheet* sheet);

  std::string countryCode = "PL";
  std::string countryName = "Polska";
  std::string province;
  std::string county;
  std::string commune;
  std::string street;
  std::string houseNo;
  std::string flatNo;
  std::string town;
  std::string postalCode;
  std::string postOffice;
  std::string postBox;
  std::string phone;
  std::string fax;
  std::string email;

  // The fields but the postal code, which each record keeps in a form of its
  // own: country code and name, province, county, commune, street, house,
  // flat, town, post office, post box, phone, fax and e-mail. A record gives
  // its columns of them in that order.
  static constexpr std::size_t kTextFieldCount = 14;
  void ShowTextFields(const std::array<const std::string*, kTextFieldCount>& columns);
  void TakeTextFields(const std::array<std::string*, kTextFieldCount>& columns) const;

  QLineEdit* Field(int ctrlId) const;
  ComboBox* ProvinceCombo() const { return province_; }
  CMaskEdit* PostalCodeEdit() const { return postal_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void OnCountryCodeEdited(const QString& code);
  void OnTownEdited(const QString& town);
  void OnChooseCountry();

  bool eventFilter(QObject* watched, QEvent* event) override;

  int kind_;
  QString previousTown_;
  // The province shown is not yet typed over (the last one used, or the
  // record's): entering the field selects it, so typing replaces it.
  bool provinceAsShown_ = false;
  ComboBox* province_ = nullptr;
  CMaskEdit* postal_ = nullptr;
  QLabel* footnote_ = nullptr;
};

// A house or flat number as stored: leading blanks, tabs and line ends
// dropped, a run of blanks made one, no blank at the end.
std::string NormalizeAddressNumber(std::string_view text);
