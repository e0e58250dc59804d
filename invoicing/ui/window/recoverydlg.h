#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "invoicing/window/ksefrecords.h"
#include "platform/dao/dao.h"

class FirmRecord;
class QLabel;
class QLineEdit;
class QPushButton;

// "Wprowadź dane KSeF faktury" (dialog 257): the KSeF number and the session
// of an invoice sent by another application, checked against KSeF and
// stored.
class RecoveryDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 257;

  RecoveryDlg(FirmRecord& firm, platform::dao::CdbDatabase& db, std::int32_t invoiceId, std::string suggested,
              KsefCheckData check, QWidget* parent = nullptr);
  ~RecoveryDlg() override;

  QLineEdit* KsefEdit() const { return ksef_; }
  QLineEdit* SessionEdit() const { return session_; }
  QLabel* FindHint() const { return findHint_; }
  QLabel* SuggestHint() const { return suggestHint_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool Refuse(QLineEdit* field, const std::string& message);

  FirmRecord& firm_;
  platform::dao::CdbDatabase& db_;
  std::int32_t invoiceId_;
  std::string suggested_;
  KsefCheckData check_;
  QLineEdit* ksef_;
  QLineEdit* session_;
  QLabel* findHint_;
  QLabel* suggestHint_;
};
