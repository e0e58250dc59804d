#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bank/currency/currencyrate.h"
#include "bank/rates/ratechoice.h"
#include "base/dates/date.h"
#include "baseui/ui/dialogs/basedlg.h"

class CNumEdit;
class QLabel;
class QRadioButton;

// The exchange-rate dialog of a document: the NBP rate offered (with its
// table's date), a rate typed by the user and, when the caller gave a cancel
// text, the choice of keeping the document's present rate. Leaving it without
// a rate then asks "Niewybranie kursu wymiany oznacza " and that text.
class CNbpRateDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1030;
  static constexpr int kOfferedId = 10301;
  static constexpr int kTypedId = 10302;
  static constexpr int kKeepId = 10303;
  static constexpr int kRateEditId = 10304;

  CNbpRateDlg(const CDate& date, std::string_view code, const NbpRateOffer& offer,
              std::string_view cancelText, std::int32_t storedRate, QWidget* parent = nullptr);

  // The chosen stored rate after OK.
  std::int32_t rate;

  QRadioButton* OfferedChoice() const { return offered_; }
  QRadioButton* TypedChoice() const { return typed_; }
  QRadioButton* KeepChoice() const { return keep_; }
  CNumEdit* RateEdit() const { return rateEdit_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnCancel() override;

 private:
  NbpRateOffer offer_;
  std::string code_;
  std::string cancelText_;
  std::int32_t given_;
  QRadioButton* offered_ = nullptr;
  QRadioButton* typed_ = nullptr;
  QRadioButton* keep_ = nullptr;
  CNumEdit* rateEdit_ = nullptr;
};

// A rate typed by the user: a line of explanation and the rate field. OK needs
// a rate.
class CRateInputDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr int kRateEditId = 10311;

  CRateInputDlg(unsigned templateId, const QString& title, const QString& prompt,
                const QString& label, std::int32_t storedRate, QWidget* parent = nullptr);

  // The stored rate typed (in: the one shown first).
  std::int32_t rate;
  CNumEdit* RateEdit() const { return rateEdit_; }

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  CNumEdit* rateEdit_ = nullptr;
};

// Dialog 1031 "Wybierz kurs wymiany EUR": no NBP rate of the date is stored,
// so the user types the euro rate.
class CEuroRateDlg : public CRateInputDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1031;

  explicit CEuroRateDlg(const CDate& date, QWidget* parent = nullptr);
};

// A typed rate of a rate field as the stored rate (0 for none).
std::int32_t StoredRateOfEdit(const CNumEdit* edit);
// Shows a stored rate in a rate field.
void ShowStoredRate(CNumEdit* edit, std::int32_t storedRate);

// Installs the two dialogs behind ChooseNbpRateForDocument and
// GetEuroRateForDate.
void InstallRateDialogs();
