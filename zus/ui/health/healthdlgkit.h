#pragma once

#include <QApplication>
#include <cstdint>

#include "baseui/ui/dialogs/basedlg.h"
#include "zus/health/healthprint.h"

// Closing a health-contribution dialog: IDNO (close) when the year's row is
// stored and unchanged; else the answer (IDYES, IDNO, IDCANCEL) to "Czy
// zapisać te składki?..." for a new row or "Czy zapisać zmiany?".
int AskToSaveContributions(bool isNew, bool modified);

// What both health-contribution dialogs do with their commands: "Drukuj"
// (21) prints, "Aktualizuj" (23) takes the books' values over, "Zapisz"
// stores and closes (a failure keeps the dialog), closing asks as above.
class HealthContribDlg : public BaseDlg {
  Q_OBJECT
 public:
  using BaseDlg::BaseDlg;
  void OnCommand(int id) override;

 protected:
  virtual void Print() = 0;
  virtual void TakeOver() = 0;
  virtual bool Save() = 0;
  virtual bool IsNewYear() const = 0;
  virtual bool IsModified() const = 0;
  void OnOK() override;
  void OnCancel() override;
};

// A health-contribution dialog over the model of one contribution year: the
// owner printed on the forms, storing the year and what closing asks about.
template <class YearModel>
class HealthModelDlg : public HealthContribDlg {
 public:
  HealthModelDlg(unsigned templateId, std::int32_t ownerId, int year, QWidget* parent)
      : HealthContribDlg(templateId, 0x2D, parent), model_(ownerId, year) {}

  YearModel& Model() { return model_; }
  HealthPrintOwner owner;

  // Loads the model with the owner's name, the wait cursor shown; true when
  // the caller runs the dialog.
  template <class... Args>
  bool LoadModel(const Args&... args) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.firstName = owner.firstName;
    model_.surname = owner.surname;
    const bool loaded = model_.Load(args...);
    QApplication::restoreOverrideCursor();
    return loaded;
  }

 protected:
  virtual void ShowAll() = 0;
  void TakeOver() override {
    model_.TakeOverRecomputed();
    ShowAll();
  }
  bool Save() override { return model_.Save(); }
  bool IsNewYear() const override { return model_.isNew; }
  bool IsModified() const override { return model_.modified; }

  YearModel model_;
};
