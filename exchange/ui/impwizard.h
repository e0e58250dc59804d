#pragma once

#include <QListWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/basepage.h"
#include "docformats/marlo/marloreader.h"
#include "exchange/ui/impwizardcore.h"

class CDateCombo;
class CGrid;
class CheckBox;
class DropList;
class QLabel;
class QLineEdit;
class QPushButton;
class CImpWizard;

// 800: the format of the outside file.
class ImpPgType : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = impwizard::kPageType;
  static constexpr int kCombo = 4458, kDescription = 4459;
  explicit ImpPgType(CImpWizard& wizard);
  bool OnSetActive() override;
  int OnWizardNext() override;
  int Format() const;
  void SetFormat(int format);

 protected:
  void CreateControls() override;

 private:
  void ShowDescription();
  CImpWizard& wizard_;
  DropList* combo_ = nullptr;
  QLabel* description_ = nullptr;
};

// 801: the file (or folder) and the reading options; Next reads it.
class ImpPgDir : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = impwizard::kPageDir;
  static constexpr int kText = 1079, kBrowse = 1009, kLabel = 1120, kSalesOnly = 4460, kReceipts = 4461,
                       kEppAccounts = 4462, kMoveDates = 4463, kAddNames = 4465, kToPln = 4470, kGtuLabel = 5011,
                       kGtu = 5013;
  explicit ImpPgDir(CImpWizard& wizard);
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override { return impwizard::kPageType; }
  // The page's options into the settings and back.
  void Load(const impwizard::ImportSettings& s);
  void Store(impwizard::ImportSettings& s) const;

 protected:
  void CreateControls() override;

 private:
  void UpdateButtons();
  void OnBrowse();
  void OnGtu();
  impwizard::ReadOptions Options() const;
  CImpWizard& wizard_;
  int format_ = -1;
  std::int32_t gtu_ = 0;
  QLineEdit* text_ = nullptr;
  QLabel* label_ = nullptr;
  CheckBox* salesOnly_ = nullptr;
  CheckBox* receipts_ = nullptr;
  CheckBox* eppAccounts_ = nullptr;
  CheckBox* moveDates_ = nullptr;
  CheckBox* addNames_ = nullptr;
  CheckBox* toPln_ = nullptr;
  QLabel* gtuLabel_ = nullptr;
  QPushButton* gtuButton_ = nullptr;
};

// 802: the Marlo-XML files of the folder, the firm's own selected.
class ImpPgVX : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = impwizard::kPageMarlo;
  static constexpr int kList = 1093, kSkipPersons = 1140, kMoveDates = 4463, kSales = 4464, kPaid = 4466,
                       kDelete = 4467;
  explicit ImpPgVX(CImpWizard& wizard);
  // The folder's Marlo-XML files; false after telling why.
  bool ScanFolder(const std::string& folder);
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  void Load(const impwizard::ImportSettings& s);
  void Store(impwizard::ImportSettings& s) const;
  QListWidget* List() const { return list_; }

 protected:
  void CreateControls() override;

 private:
  void UpdateButtons();
  void ApplySalesRule();
  CImpWizard& wizard_;
  std::string folder_;
  std::vector<MarloFile> files_;    // found by the last scan, not yet listed
  std::vector<MarloFile> entries_;  // the list's files, in its order
  int split_ = 0;                   // the columns' border in the list
  QListWidget* list_ = nullptr;
  CheckBox* sales_ = nullptr;
  CheckBox* skipPersons_ = nullptr;
  CheckBox* paid_ = nullptr;
  CheckBox* moveDates_ = nullptr;
  CheckBox* delete_ = nullptr;
};

// 804: invoices downloaded from KSeF.
class ImpPgKSeF : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = impwizard::kPageKsef;
  static constexpr int kFirst = 4059, kLast = 4060, kDirection = 8544, kMoveDates = 4463, kPaid = 4466,
                       kDekretLabel = 1009, kDekret = 1010, kGtuLabel = 5011, kGtu = 5013;
  explicit ImpPgKSeF(CImpWizard& wizard);
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override { return impwizard::kPageType; }
  void Load(const impwizard::ImportSettings& s);
  void Store(impwizard::ImportSettings& s) const;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void ApplyDirection();
  void OnGtu();
  CImpWizard& wizard_;
  std::int32_t gtu_ = 0;
  CDateCombo* first_ = nullptr;
  CDateCombo* last_ = nullptr;
  DropList* direction_ = nullptr;
  CheckBox* moveDates_ = nullptr;
  CheckBox* paid_ = nullptr;
  QLabel* dekretLabel_ = nullptr;
  DropList* dekret_ = nullptr;
  QLabel* gtuLabel_ = nullptr;
  QPushButton* gtuButton_ = nullptr;
};

// The imported documents: each click toggles an item's selection (chosen
// items are left out); drawn with the day, the number and the marks of a
// fault, a closed month and a similar document. Owns its documents.
class CImpDokListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CImpDokListBox(QWidget* parent = nullptr);
  void DeleteAll();
  void Add(ImportedDocument document);
  ImportedDocument& Document(int row) { return docs_[static_cast<std::size_t>(row)]; }
  const ImportedDocument& Document(int row) const { return docs_[static_cast<std::size_t>(row)]; }
  std::vector<ImportedDocument>& Documents() { return docs_; }

 private:
  std::vector<ImportedDocument> docs_;
};

// 803: the documents read, their marks and VAT split; Finish keeps the
// ones not chosen.
class ImpPgEnd : public BasePage {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = impwizard::kPageEnd;
  static constexpr int kList = 1093, kSalesReg = 1126, kCount = 1128, kName = 1118, kAddress = 1119, kNip = 1120,
                       kAccount = 1130, kAmountLabel = 1058, kAmount = 1123, kFaultMark = 1131, kClosedMark = 1159,
                       kSimilarMark = 1113, kResult = 1132, kSimilarText = 1133, kSelectAll = 1124,
                       kClearAll = 1125, kGrid = 1071;
  explicit ImpPgEnd(CImpWizard& wizard);
  bool OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;
  void Load(const impwizard::ImportSettings& s);
  void Store(impwizard::ImportSettings& s) const;
  CImpDokListBox* List() const { return list_; }
  CGrid* Grid() const { return grid_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void FillList();
  void MarkFaultyDocuments();
  void ShowCurrentDocument();
  CImpWizard& wizard_;
  int salesReg_ = 0;
  int faulty_ = 0;
  bool searchFailed_ = false;
  std::string searchError_;
  CImpDokListBox* list_ = nullptr;
  DropList* salesRegCombo_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* address_ = nullptr;
  QLabel* nip_ = nullptr;
  QLabel* account_ = nullptr;
  QLabel* amountLabel_ = nullptr;
  QLabel* amount_ = nullptr;
  QLabel* faultMark_ = nullptr;
  QLabel* closedMark_ = nullptr;
  QLabel* similarMark_ = nullptr;
  QLabel* result_ = nullptr;
  QLabel* similarText_ = nullptr;
  CGrid* grid_ = nullptr;
};

// The document import wizard of one firm and month (pages 800, 801, 802,
// 804, 803). Finish leaves the documents to save in Documents().
class CImpWizard : public Base0Sheet {
  Q_OBJECT
 public:
  CImpWizard(const impwizard::ImportTarget& target, bool fullWizard, QWidget* parent = nullptr);
  ~CImpWizard() override;

  // Loads the settings; the partner's command also scans its folder (false:
  // told, the wizard is not shown).
  bool Prepare();
  // Runs the wizard; the settings are saved whatever the result.
  int DoModal() override;

  const impwizard::ImportTarget& Target() const { return target_; }
  bool FullWizard() const { return full_; }
  int Format() const;
  impwizard::ImportSettings& Settings() { return settings_; }
  std::vector<ImportedDocument>& Documents() { return documents_; }
  std::vector<std::string>& FilesToDelete() { return toDelete_; }
  void ClearDocuments() { documents_.clear(); }

  ImpPgType* TypePage() { return &type_; }
  ImpPgDir* DirPage() { return &dir_; }
  ImpPgVX* MarloPage() { return &vx_; }
  ImpPgKSeF* KsefPage() { return &ksef_; }
  ImpPgEnd* EndPage() { return &end_; }

 protected:
  bool OnInitDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  void SaveSettings();
  impwizard::ImportTarget target_;
  bool full_;
  impwizard::ImportSettings settings_;
  std::vector<ImportedDocument> documents_;
  std::vector<std::string> toDelete_;
  ImpPgType type_;
  ImpPgDir dir_;
  ImpPgVX vx_;
  ImpPgKSeF ksef_;
  ImpPgEnd end_;
};

// The documents window's 32965 (fromPartner false) and 42325: the month
// checked, the partner called, the wizard run and what it kept saved.
struct DocumentsCall;
void RunDocumentImport(const DocumentsCall& call, bool fromPartner);
// Registers both commands with the documents window.
void RegisterDocumentImportCommands();
