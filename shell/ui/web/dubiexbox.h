#pragma once

#include <QString>

#include "baseui/ui/dialogs/base0dlg.h"

class QLabel;
class QPushButton;

// "Informacja z Dubiex": a debt offered for sale, with the page of its
// details. When an invoice is saved it asks "Czy chcesz zmienić formę
// płatności?" ("&Tak" IDOK, "&Nie" IDCANCEL); otherwise it only tells ("OK").
class DubiexMsgBox : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 304;
  DubiexMsgBox(const QString& message, const QString& url, bool forInvoice,
               QWidget* parent = nullptr);

  QPushButton* Button(int id) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  QString message_;
  QString url_;
  bool forInvoice_;
};

// Makes the box the one the debt-exchange lookup shows.
void InstallDubiexMsgBox();
