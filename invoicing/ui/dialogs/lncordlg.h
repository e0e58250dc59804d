#pragma once

#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/model/invline.h"
#include "platform/dao/dao.h"

class CNumEdit;
class Fixedit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VatCombo;

// "Pozycja przed i po korekcie" (template 126): one line as it stood before
// the correction (left, read only) and as it reads after it (right).
class CLnCorDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 126;

  CLnCorDlg(bool noVat, bool margin, bool reverseCharge, std::uint8_t rateSet, bool cnAllowed,
            platform::dao::CdbDatabase* db, bool editable, QWidget* parent = nullptr);
  ~CLnCorDlg() override;

  InvLine before;
  InvLine after;

  Fixedit* DescriptionEdit() const { return description_; }
  CNumEdit* PriceEdit() const { return price_; }
  CNumEdit* QuantityEdit() const { return quantity_; }
  VatCombo* RateCombo() const { return rate_; }
  QLineEdit* BasisEdit() const { return basis_; }
  QComboBox* BasisKindCombo() const { return basisKind_; }

  void Uncorrect();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillAfter();
  void RateChanged();
  void KindChanged();
  void ChooseBasis();
  void Browse(bool cn);

  bool noVat_, margin_, reverseCharge_;
  std::uint8_t rateSet_;
  bool cnAllowed_;
  platform::dao::CdbDatabase* db_;
  bool editable_;
  int lastKind_ = -1;
  bool filling_ = false;

  QLabel* beforeCode_;
  QLabel* beforeStock_;
  QLabel* beforeLines_[6];
  QLabel* beforeUnit_;
  QLabel* beforePrice_;
  QLabel* beforeQuantity_;
  QLabel* beforeRate_;
  QLabel* beforeRateText_;
  QLabel* beforeBasisKind_;
  QLabel* beforeBasis_;
  QLabel* beforeSymbol_;
  QLabel* beforePurchase_;
  QLabel* symbolLabel_;
  QLabel* purchaseLabel_;
  QLabel* rateLabel_;
  Fixedit* description_;
  QLineEdit* code_;
  CNumEdit* purchase_;
  QLineEdit* unit_;
  CNumEdit* price_;
  CNumEdit* quantity_;
  VatCombo* rate_;
  QLabel* rateText_;
  QComboBox* basisKind_;
  QLineEdit* basis_;
  QPushButton* basisButton_;
  QPushButton* pkwiu_;
  QPushButton* cn_;
  QPushButton* uncorrect_;
};
