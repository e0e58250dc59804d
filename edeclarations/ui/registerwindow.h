#pragma once

#include <cstdint>
#include <string>

#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/browser/listframe.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "database/pool/dbpool.h"
#include "edeclarations/register/registerrow.h"
#include "platform/dao/recordset.h"

class CDateCombo;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The declaration register window: the rows of one firm's or owner's register
// that belong to one sub key, with the commands on one row.

// Commands of the register window (menu 987).
namespace edekreg {
inline constexpr unsigned kMenuId = 987;
inline constexpr int kOrderChange = 42276;
inline constexpr int kOrderPeriod = 42277;
inline constexpr int kOrderSymbol = 42278;
inline constexpr int kOrderStatus = 42279;
inline constexpr int kOpen = 42291;
inline constexpr int kNotes = 42080;
inline constexpr int kStatusPreparing = 42294;
inline constexpr int kStatusReady = 42295;
inline constexpr int kStatusHandedOver = 42296;
inline constexpr int kStatusFiledOutside = 42297;
inline constexpr int kStatusByMistake = 42330;
inline constexpr int kDetails = 42274;
inline constexpr int kSigner = 42275;
inline constexpr int kShowXml = 42269;
inline constexpr int kSaveXml = 42271;
inline constexpr int kWhoChanged = 42293;
inline constexpr int kFetch = 42273;
inline constexpr int kShowUpo = 42270;
inline constexpr int kPrintUpo = 42281;
inline constexpr int kSaveUpo = 42272;
inline constexpr int kVerifyUpo = 42267;
}  // namespace edekreg

// The list of one register key.
class eDeklBro : public CBrowser2 {
  Q_OBJECT
 public:
  eDeklBro(std::uint8_t owner, std::int32_t id, long subNumber, std::string displayName);
  ~eDeklBro() override;

  platform::dao::CdbRecordset* GetRecordset() override { return &rs_; }
  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void FetchRow() override;
  unsigned char GetRowMarking() override;
  bool IsRowBold() override;
  void EditCurrent() override;

  // The key and the current row as last fetched.
  std::uint8_t owner() const { return owner_; }
  std::int32_t id() const { return id_; }
  const std::string& sub() const { return sub_; }
  const std::string& displayName() const { return displayName_; }
  const EdekRegisterRow& row() const { return row_; }
  bool HasRows() const { return GetFilled() > 0; }
  const std::string& Order() const { return index_; }
  platform::dao::CdbDatabase& Database() { return *db_.GetDatabase(); }

  // The current row with its document and the key of a JPK package.
  EdekRegisterRow CurrentRowWithDocument(std::vector<std::uint8_t>* k = nullptr,
                                         std::vector<std::uint8_t>* iv = nullptr);
  // Another order (an index beginning with sub), keeping the current row.
  void SetOrder(const std::string& index);
  // Re-reads the list with the row of that id as the current one.
  void ShowRow(std::int32_t rowId);
  // Opens the current row's declaration in its form (or its JPK viewer).
  void OpenCurrent();

 protected:
  bool OnCreate() override;

 private:
  bool SubMatches();
  bool SeekLast();

  std::uint8_t owner_;
  std::int32_t id_;
  std::string sub_;
  std::string displayName_;
  DbRef db_;
  platform::dao::CdbRecordset rs_;
  std::string index_ = "change";
  bool empty_ = false;
  std::int64_t lastSeen_ = 0;
  EdekRegisterRow row_;
};

// The register window of a key (one per key).
class eDeklMDI : public CListFrame {
  Q_OBJECT
 public:
  eDeklMDI(std::uint8_t owner, std::int32_t id, long subNumber, std::string displayName);
  ~eDeklMDI() override;

  // Builds the window and makes it an MDI child; false when the register
  // cannot be opened (told).
  bool Create(const std::string& title, const std::string& tabText);

  int GetWindowKind() const override { return kEDeclarations; }
  std::string GetInstanceKey() const override;
  void OnMDIActivate(bool active, CChildFrame* other) override;
  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;
  // Whether a command carries a mark now (the order and status radios).
  bool IsCommandChecked(int id) const;
  // The menu text of a command now (the signer command changes its text).
  static QString CommandText(int id, const EdekRegisterRow* row = nullptr);

  eDeklBro* Browser() const { return browser_; }

 protected:
  bool event(QEvent* event) override;
  bool HasRows() const override;
  void DeleteRecord() override;

 private:
  void UpdateMarks();
  void ChangeStatus(int target);
  void EditNotes();
  void ShowDetails();
  void ShowSigner();
  void ShowDocument();
  void SaveDocument();
  void FetchStatus();

  eDeklBro* browser_ = nullptr;
  std::uint8_t owner_;
  std::int32_t id_;
  long subNumber_;
  bool created_ = false;
};

// "Szczegóły e-dokumentu": reference number, status number and text, time
// of the status.
class DetailsDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1018;
  explicit DetailsDlg(QWidget* parent = nullptr);

  std::string ref;
  std::string statusLabel;
  std::string info;
  std::string changed;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
};

// "Adnotacje": the annotation and, for rows handed over or filed outside the
// program, the day of filing.
class NotesDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1019;
  explicit NotesDlg(QWidget* parent = nullptr);

  std::string note;
  CDate date;
  bool dateEnabled = false;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* noteEdit_ = nullptr;
  CDateCombo* dateCombo_ = nullptr;
};

// Registers menu 987 (once).
void RegisterRegisterMenu();

// Opens the register window of a key, fetching its waiting receipts first;
// an open window of the key is only activated, an empty register is told.
// The firm, owner and employee lists' "Rejestr deklaracji...".
void FetchMissingUpos(const std::string& displayName, const std::string& tabText,
                      std::uint8_t owner, std::int32_t id, long subNumber);
// The register window of a key open now, null when none.
eDeklMDI* FindRegisterWindow(std::uint8_t owner, std::int32_t id, long subNumber);
