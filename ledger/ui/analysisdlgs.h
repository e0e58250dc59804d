/*
 * Declares two modal dialogs that gather the conditions of ledger analyses, and the functions that
 * show them and run the analysis. The caller sets public members before DoModal and reads the
 * result from them after acceptance. The controls stay private, and accessors give out pointers to
 * some of them.
 */
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "baseui/ui/dialogs/daterangedlg.h"
#include "ledger/analyses/selection.h"

class CDateCombo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Analiza wad zapisów": the date range and the VIES check.
class DefectsDlg : public CDateRangeDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kDefectsTemplateId = 758;
  explicit DefectsDlg(QWidget* parent = nullptr);
  // Gives the box its first state and holds the user's choice after the exchange with save true.
  bool checkVies = false;
  QCheckBox* ViesBox() const { return vies_; }

 protected:
  bool DoDataExchange(bool save) override;

 private:
  QCheckBox* vies_;
};

// "Wyciąg z rejestrów - warunki wyboru": the criteria of the selection.
class CSelDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 285;

  CSelDlg(std::int32_t firmId, bool vatPayer, bool taxBook, int year, QWidget* parent = nullptr);

  // Handlers change this while the dialog is open, so after a cancel it may hold a half-finished
  // choice; use it only after IDOK.
  SelectionCriteria criteria;
  // Has to be set before DoModal, because OnInitDialog passes it to Load.
  bool datesPreset = false;
  // Set on acceptance, so it is still empty after a cancel.
  std::string title;

  // The index is not checked: c must be at least 0 and below selclass::kCount.
  QCheckBox* ClassBox(int c) const { return classes_[static_cast<std::size_t>(c)]; }
  QRadioButton* SourceRadio(int s) const { return sources_[static_cast<std::size_t>(s)]; }
  QCheckBox* VehicleBox() const { return vehicle_; }
  QCheckBox* SplitBox() const { return split_; }
  QCheckBox* MarginBox() const { return margin_; }
  QCheckBox* UnpaidBox() const { return unpaid_; }
  QLineEdit* TextEdit() const { return text_; }
  QLineEdit* AccountEdit() const { return account_; }
  CDateCombo* FromCombo() const { return from_; }
  CDateCombo* ToCombo() const { return to_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ReadControls();
  void WriteControls();
  void ClassVisibility();
  void OptionVisibility();
  void UncheckFor(QCheckBox* box);

  std::int32_t firmId_;
  bool vatPayer_, taxBook_;
  int year_;
  // True while the code itself sets controls; the handler of the class boxes returns early then.
  bool updating_ = false;
  CDateCombo* from_;
  CDateCombo* to_;
  std::array<QCheckBox*, selclass::kCount> classes_{};
  QLineEdit* text_;
  QComboBox* field_;
  QLineEdit* account_;
  QPushButton* accountButton_;
  QCheckBox* subAccounts_;
  QCheckBox* unpaid_;
  QCheckBox* vehicle_;
  QCheckBox* split_;
  QCheckBox* margin_;
  std::array<QRadioButton*, 4> sources_{};
};

// The commands of the analyses as the firm list and the documents window
// start them; a month of 0 is the default month of an analysis.
void AnalyzeEntryDefects(std::int32_t firmId, const std::string& firmNip, const std::string& firmName,
                         int year, int month);
void SelectDocuments(std::int32_t firmId, const std::string& firmName, bool vatPayer, bool taxBook,
                     int bookingA, int bookingB, int year, int month);
