#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "exchange/kdx/objectlist.h"

class DropList;
class QLabel;

// "Import bazy danych firmy" (or "...właściciela"): the transfer archive and
// the firm or owner in it chosen before an import of one object. The list is
// read from the archive's entry in memory; a preset NIP (the object to be
// overwritten) selects its entry and is asked about when another is chosen.
class ImpFrmDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 199;
  static constexpr int kPath = 1317, kBrowse = 1143, kCreated = 1920, kCreator = 1351, kEngine = 1359,
                       kListCaption = 1921, kList = 1922;

  // kind: kdx::kOneFirm or kdx::kOneOwner.
  ImpFrmDlg(int kind, const std::string& presetNip, QWidget* parent = nullptr);

  std::string path;
  std::string chosenLine;
  bool otherDatabase = true;
  std::uint32_t sourceSeed = 0;
  std::uint16_t version = 0;
  bool sealed = false;
  bool utf8 = false;

  // Reads the label and the list of the archive named by path.
  void LoadArchive();
  const std::vector<kdx::ArchiveObject>& Objects() const { return objects_; }

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();
  void ShowPath();

  int kind_;
  std::string preset_;
  std::vector<kdx::ArchiveObject> objects_;
  QLabel* pathLabel_ = nullptr;
  QLabel* created_ = nullptr;
  QLabel* creator_ = nullptr;
  QLabel* engine_ = nullptr;
  QLabel* caption_ = nullptr;
  DropList* list_ = nullptr;
};

// What the chooser gives an import.
struct ChosenArchiveObject {
  std::string path;
  std::string line;
  bool otherDatabase = true;
  std::uint32_t sourceSeed = 0;
  std::uint16_t version = 0;
  bool sealed = false;
  bool utf8 = false;
};

// Runs the dialog; true on OK with the choice.
bool ShowImportDialog(bool firm, const std::string& presetNip, ChosenArchiveObject& chosen);
