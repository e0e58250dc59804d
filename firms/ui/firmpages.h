#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "firms/ui/recordpage.h"

class CDateCombo;
class CheckBox;
class CNumEdit;
class DropList;
class FirmRecord;
class PushBtn;
class QLabel;
class QLineEdit;

// The pages of the firm sheet. Each edits the sheet's firm record directly:
// it shows the record when first shown and takes its fields back when it is
// left or the sheet is confirmed (a wrong value is told and keeps the page).

// The KSeF client's token operations, installed by the KSeF windows: the
// firm, the module (1 accounting, 2 invoicing) and its environment (demo);
// true with the new token (generate) or after the token was revoked. The
// invoicing module's certificate for invoices issued offline: asked for
// (true when one was stored) and the line that describes it (empty: none).
struct KsefTokenService {
  std::function<bool(QWidget* parent, std::int32_t firmId, int module, bool demo,
                     std::string& token)>
      generate;
  std::function<bool(QWidget* parent, std::int32_t firmId, int module, bool demo,
                     const std::string& token)>
      revoke;
  std::function<bool(QWidget* parent, std::int32_t firmId, bool demo)> enrollOffline;
  std::function<std::string(std::int32_t firmId, bool demo)> describeOffline;
};
void SetKsefTokenService(KsefTokenService service);
const KsefTokenService& GetKsefTokenService();

// Integers in numeric fields.
int NumEditInt(const CNumEdit* edit);
void SetNumEditInt(CNumEdit* edit, int value);

// A KSeF token with its environment and the two token commands.
class KsefTokenBox : public QWidget {
  Q_OBJECT
 public:
  KsefTokenBox(const QString& title, int module, QWidget* parent);
  void Show(const std::string& token, bool demo, bool unreadable);
  std::string Token() const;
  bool Demo() const;
  void SetFirmId(std::int32_t id) { firmId_ = id; }
  QLineEdit* TokenEdit() const { return token_; }
  PushBtn* GenerateButton() const { return generate_; }
  PushBtn* RevokeButton() const { return revoke_; }
  PushBtn* OfflineButton() const { return offline_; }
  QLabel* OfflineLabel() const { return offlineState_; }

 signals:
  void changed();

 private:
  int module_;
  std::int32_t firmId_ = 0;
  QLineEdit* token_;
  DropList* environment_;
  QLabel* note_;
  PushBtn* generate_;
  PushBtn* revoke_;
  // The invoicing module's only.
  PushBtn* offline_ = nullptr;
  QLabel* offlineState_ = nullptr;
  void ShowOfflineState();
};

// Identification: names, alias, NIP, REGON, the legal-person and private
// rental marks, the PDF password and the accounting KSeF token.
class CFirmaIdPg : public RecordPage<FirmRecord> {
  Q_OBJECT
 public:
  explicit CFirmaIdPg(FirmRecord& record, QWidget* parent = nullptr);
  QLineEdit* ShortNameEdit() const { return shortName_; }
  QLineEdit* NipEdit() const { return nip_; }
  QLineEdit* RegonEdit() const { return regon_; }
  QLineEdit* PdfPasswordEdit() const { return pdfPassword_; }
  KsefTokenBox* Token() const { return token_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* shortName_ = nullptr;
  QLineEdit* fullName_ = nullptr;
  QLineEdit* alias_ = nullptr;
  QLineEdit* nip_ = nullptr;
  QLineEdit* regon_ = nullptr;
  CheckBox* legalPerson_ = nullptr;
  CheckBox* privateRental_ = nullptr;
  QLineEdit* pdfPassword_ = nullptr;
  KsefTokenBox* token_ = nullptr;
};

// Registration and business: the register, the activity and its dates, the
// document numbering, the declaration signer and the declaration options.
class CFirmaRegPg : public RecordPage<FirmRecord> {
  Q_OBJECT
 public:
  explicit CFirmaRegPg(FirmRecord& record, QWidget* parent = nullptr);
  CDateCombo* StartDate() const { return start_; }
  CDateCombo* EndDate() const { return end_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* authority_ = nullptr;
  QLineEdit* registerName_ = nullptr;
  QLineEdit* registerNo_ = nullptr;
  CDateCombo* registerDate_ = nullptr;
  QLineEdit* kind_ = nullptr;
  QLineEdit* place_ = nullptr;
  CDateCombo* start_ = nullptr;
  CDateCombo* end_ = nullptr;
  QLineEdit* numbering_ = nullptr;
  QLineEdit* ekd_ = nullptr;
  QLineEdit* signerFirst_ = nullptr;
  QLineEdit* signerLast_ = nullptr;
  CDateCombo* stocktakingDate_ = nullptr;
  CNumEdit* stocktakingTax_ = nullptr;
  CheckBox* vat7Address_ = nullptr;
  CheckBox* jpkBefore2018_ = nullptr;
  CheckBox* checkBuyers_ = nullptr;
};

// Invoicing: titles, payment term, the printing options, the logo and the
// invoicing KSeF token with its options.
class CFirmaInvPg : public RecordPage<FirmRecord> {
  Q_OBJECT
 public:
  CFirmaInvPg(FirmRecord& record, QWidget* parent = nullptr);

  // The logo picture as it will be stored (empty: none) and its size.
  std::vector<std::uint8_t> logo;
  std::int32_t logoCx = 0;
  std::int32_t logoCy = 0;
  bool logoChanged = false;
  // Takes a JPEG file of at most 1 MiB as the logo; anything else is told
  // and refused (the logo stays).
  bool TakeLogoFile(const QString& path);

  CheckBox* MarginBreakdownBox() const { return marginBreakdown_; }
  KsefTokenBox* Token() const { return token_; }
  QLabel* LogoPicture() const { return picture_; }

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  void ShowLogo();
  void OnChooseLogo();

  QLineEdit* invoiceTitle_ = nullptr;
  QLineEdit* billTitle_ = nullptr;
  QLineEdit* correctionTitle_ = nullptr;
  QLineEdit* billCorrectionTitle_ = nullptr;
  QLineEdit* descr1_ = nullptr;
  CNumEdit* daysDue_ = nullptr;
  CheckBox* receiver_ = nullptr;
  CheckBox* issuer_ = nullptr;
  CheckBox* marginBreakdown_ = nullptr;
  CheckBox* pricesGross_ = nullptr;
  CheckBox* commonNumbering_ = nullptr;
  CheckBox* deliveryMonth_ = nullptr;
  CheckBox* selfBilling_ = nullptr;
  CheckBox* printLogo_ = nullptr;
  CheckBox* printSeller_ = nullptr;
  CNumEdit* logoX_ = nullptr;
  CNumEdit* logoY_ = nullptr;
  CNumEdit* logoCxEdit_ = nullptr;
  CNumEdit* logoCyEdit_ = nullptr;
  CNumEdit* textOffset_ = nullptr;
  QLabel* picture_ = nullptr;
  KsefTokenBox* token_ = nullptr;
  CheckBox* demoPdf_ = nullptr;
  CNumEdit* interval_ = nullptr;
};

// "Kadry i płace": the individual accident rate, ZUS data, PPK and the
// payroll options.
class CFirmaKadryPg : public RecordPage<FirmRecord> {
  Q_OBJECT
 public:
  CFirmaKadryPg(FirmRecord& record, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool DoDataExchange(bool save) override;

 private:
  CDateCombo* rateFrom_ = nullptr;
  CNumEdit* rate_ = nullptr;
  QLineEdit* zusBranch_ = nullptr;
  QLineEdit* zusUnit_ = nullptr;
  QLineEdit* nkpEmployment_ = nullptr;
  QLineEdit* nkpMandate_ = nullptr;
  QLineEdit* zusAccount_ = nullptr;
  QLineEdit* zusShortName_ = nullptr;
  CDateCombo* ppkDate_ = nullptr;
  CNumEdit* ppkFund_ = nullptr;
  CheckBox* apprentices_ = nullptr;
  CheckBox* pit11Address_ = nullptr;
  CheckBox* sickness_ = nullptr;
};
