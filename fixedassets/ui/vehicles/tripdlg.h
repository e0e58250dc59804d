/*
 * Declares three dialogs for trips and route templates: one holds a single trip, one lists the
 * templates, and one holds a single template being written. Values pass through public members,
 * while the widgets stay private. The database or recordset handed to a constructor is kept by
 * reference, so it has to outlive the dialog.
 */
#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "fixedassets/vehicles/mileage.h"
#include "platform/dao/dao.h"

class CDayCombo;
class CNumEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Przebieg" (243): one trip of the mileage record; templates from the
// firm's F1_wzor.
class CEPDodaj : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 243;
  CEPDodaj(platform::dao::CdbDatabase& firmDb, std::int32_t firmId, int year, int month,
           QWidget* parent = nullptr);

  std::string registration;
  // Starts at 1 so that a trip nobody has filled in still has a day that exists in every month.
  int day = 1;
  std::string route, purpose;
  std::int32_t distance = 0;

 protected:
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void ChooseTemplate();
  void SaveAsTemplate();
  void Apply(const TripFields& from);

  platform::dao::CdbDatabase& db_;
  std::int32_t firmId_;
  int year_, month_;
  bool changed_ = false;
  CDayCombo* day_;
  QLineEdit* purpose_;
  QLineEdit* route_;
  CNumEdit* distance_;
};

// "Szablony tras" (245): the firm's route templates.
class CTrasyDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 245;
  CTrasyDlg(platform::dao::CdbDatabase& firmDb, QWidget* parent = nullptr);

  TripFields chosen;
  QListWidget* List() const { return list_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill(const std::string& select = {});
  void ShowSelected();
  void Edit(bool isNew);
  void Delete();

  platform::dao::CdbDatabase& db_;
  // The list's own recordset, destroyed with the dialog; the database above is only borrowed.
  platform::dao::CdbRecordset rs_;
  QListWidget* list_;
  QLabel* purpose_;
  QLabel* route_;
  QLabel* distance_;
  QPushButton* ok_;
  QPushButton* change_;
  QPushButton* delete_;
  QPushButton* new_;
};

// "Trasa" (242): writes one template (new or the current row of rs).
class CTrEditDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 242;
  CTrEditDlg(platform::dao::CdbRecordset& rs, bool isNew, QWidget* parent = nullptr);

  RouteTemplate value;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // Borrowed from the caller together with its row position: moving it while the dialog is open
  // changes which row counts as current.
  platform::dao::CdbRecordset& rs_;
  bool isNew_;
  QLineEdit* name_;
  QLineEdit* purpose_;
  QLineEdit* route_;
  CNumEdit* distance_;
};
