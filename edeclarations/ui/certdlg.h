#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "edeclarations/signing/certstore.h"

class QLabel;
class QLineEdit;

// The expiry date of a certificate as a short local date.
QString CertificateExpiryText(const platform::crypto::Certificate& cert);

// Shows who a certificate names and who issued it, its serial number, validity
// and fingerprint (the program's own view of a certificate).
void ShowCertificate(QWidget* parent, const platform::crypto::Certificate& cert,
                     const QString& title);

// The list of candidate certificates in three columns: holder, issuer and
// expiry date, at the places of the dialog's column headings.
class CertCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CertCombo(QWidget* parent = nullptr);

  void SetCandidates(const std::vector<SigningCertificate>* candidates);
  // The columns' left edges in pixels from the combo's left edge.
  void SetColumns(int issuerX, int expiryX);
  const SigningCertificate* Selected() const;

  // Draws one entry into the rectangle (the closed box and the list alike).
  void PaintEntry(QPainter& painter, const QRect& rect, int index, bool selected) const;
  int EntryHeight() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const std::vector<SigningCertificate>* candidates_ = nullptr;
  int issuerX_ = 200;
  int expiryX_ = 400;
};

// "Wybierz certyfikat do podpisania dokumentu": the certificate and, now or
// later, its PIN.
class CertDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 209;

  CertDlg(const std::vector<SigningCertificate>& candidates, bool pinNow,
          QWidget* parent = nullptr);
  ~CertDlg() override;

  int chosen = -1;
  std::string pin;  // wiped by the caller after use

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceColumns();

  const std::vector<SigningCertificate>& candidates_;
  bool pinNow_;
  CertCombo* combo_ = nullptr;
  QLabel* headings_[3] = {};
  QLabel* pinLabel_ = nullptr;
  QLineEdit* pinEdit_ = nullptr;
};

// "Podpis elektroniczny": the PIN of a card's (or a store file's) certificate,
// checked before the dialog closes.
class PIN_Dlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 211;

  PIN_Dlg(const SigningCertificate& cert, bool knownQualified,
          std::function<bool(const std::string& pin)> check, QWidget* parent = nullptr);
  ~PIN_Dlg() override;

  std::string pin;  // wiped by the caller after use

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  const SigningCertificate& cert_;
  bool knownQualified_;
  std::function<bool(const std::string& pin)> check_;
  QLineEdit* pinEdit_ = nullptr;
};

// Installs the two dialogs as the certificate chooser and the PIN asker.
void InstallSigningDialogs();
