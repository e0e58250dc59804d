#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/assets/carlimit.h"

class CDateCombo;
class CNumEdit;
class CheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// The identifying data of an asset as the data dialog (854) and the first
// page of the new-asset wizard (881) edit them: the controls, their limits
// and rules, and the passenger-car limit check.
class AssetDataForm : public QObject {
  Q_OBJECT
 public:
  // Builds the controls on the body; the wizard's labels differ a little.
  AssetDataForm(QWidget* body, QGridLayout* grid, bool wizard);

  void Set(const AssetRow& row);
  // The values typed (no checks).
  void Get(AssetRow& row) const;
  // Prior write-offs off and zero for an acceptance before 1997; then the
  // car limit check.
  void ApplyAcceptanceRule();
  // The checks of OK (with the liquidation date of a liquidated asset) or of
  // the wizard's Next (withDates false): false after the message, with the
  // focus on the field. The car limit check runs last; a surplus it filled
  // in also keeps the dialog.
  bool Check(bool withDates, PackedDate liquidation);
  // The passenger-car limit check; true when it filled in a surplus.
  bool RunCarLimit();

  QWidget* FirstField() const;

 private:
  void OnGrantTyped();
  void OnGrantKind();
  void ShowGrantDescription();
  // The drive of a passenger car, shown only for one.
  void ShowDrive();
  void PairDates(bool fromAcceptance);
  bool Visible() const;

  QWidget* body_;
  CNumEdit* lp_;
  QLineEdit* krst_;
  QLineEdit* description_;
  CNumEdit* value_;
  CNumEdit* grant_;
  QComboBox* grantKind_;
  QLabel* grantLabel_;
  QLineEdit* grantDescription_;
  CDateCombo* accepted_;
  CNumEdit* prior_;
  QLineEdit* document_;
  CDateCombo* acquired_;
  QLabel* driveLabel_;
  QComboBox* drive_;
  CarLimitCheck car_;
  bool filling_ = false;
};

// The question of a yearly rate (ten-thousandths) above the annex's for the
// asset (RateAboveAnnexQuestion): true when none is asked or the answer is
// Yes; on No the focus goes to the field.
bool ConfirmRateAboveAnnex(QWidget* field, const std::string& krst, CAmount initialValue, std::int32_t rate);

// The liquidation stamp: "ZBYTO" or "ZLIKWID." and the date, rotated, in red.
class LiquidationStamp : public QWidget {
  Q_OBJECT
 public:
  explicit LiquidationStamp(QWidget* parent = nullptr);
  void Set(PackedDate date, bool sale);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PackedDate date_ = 0;
  bool sale_ = false;
};

// "Dane identyfikacyjne" (854): the identifying data of an existing asset,
// with the liquidation stamp of a liquidated one.
class CSTDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 854;
  CSTDlg(std::int32_t lp, PackedDate liquidation, QWidget* parent = nullptr);

  // Set before the run, read after OK.
  AssetRow row;
  std::string liquidationDescription;
  bool sale = false;
  // Stores the data on OK; false keeps the dialog open with what was typed.
  std::function<bool(const AssetRow&)> store;

  AssetDataForm& Form() { return *form_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  PackedDate liquidation_;
  AssetDataForm* form_;
  LiquidationStamp* stamp_;
  QLabel* stampText_;
};

// "Likwidacja" (855): the date (today at first), description and sale of a
// liquidation; a date before acceptance is refused.
class CLikwidDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 855;
  CLikwidDlg(PackedDate accepted, const std::string& label, QWidget* parent = nullptr);

  PackedDate date = 0;
  std::string description;
  bool sale = false;
  // Stores the liquidation on OK; false keeps the dialog open.
  std::function<bool(PackedDate, const std::string&, bool)> store;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  PackedDate accepted_;
  CDateCombo* date_;
  QLineEdit* description_;
  CheckBox* sale_;
};
