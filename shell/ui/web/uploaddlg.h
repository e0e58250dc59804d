#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/dialogs/basedlg.h"

class EditBtn;

// The description box of the upload: an editable combo whose list offers the
// files produced for the firm or owner in this run, newest first, each drawn
// with its title and the time it was made.
class CMetaComboBox : public ComboBox {
  Q_OBJECT
 public:
  explicit CMetaComboBox(QWidget* parent = nullptr);
  // The width in pixels of 4 horizontal dialog units.
  void SetMarginUnit(int pixels) { marginUnit_ = pixels; }
  int MarginUnit() const { return marginUnit_; }

 private:
  int marginUnit_ = 6;
};

// "Załaduj dokument do Witryny (NIP ...)": one file, produced or chosen, with
// its description, sent to the office's web portal.
class CUploadDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 976;

  CUploadDlg(std::uint8_t kind, std::int32_t subjectId, const std::string& nip,
             QWidget* parent = nullptr);

  CMetaComboBox* Description() const { return description_; }
  EditBtn* FileButton() const { return file_; }

  std::string path;
  std::string name;
  std::string extension;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnEntryChosen(int index);
  void OnChooseFile();
  void OnOpenFile();

  std::uint8_t kind_;
  std::int32_t subjectId_;
  std::string nip_;
  CMetaComboBox* description_ = nullptr;
  EditBtn* file_ = nullptr;
};

// The upload of a firm's (kind 0) or an owner's (kind 1) document: the
// firm list's command 42234 and the owner list's call it with the row's ID
// and NIP. The user needs right (2, 7) or (3, 5) while logins are in force.
void ShowUploadDialog(std::uint8_t kind, std::int32_t subjectId, const std::string& nip);
