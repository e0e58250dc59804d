#pragma once

#include <memory>
#include <string>

#include "formeditor/ui/dialogs/editordlg.h"

class CDravDoc;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dravel {

struct FormatControls;

// "Formaty" (dialog 107): the form's named formats, edited in place: every
// change of a value is stored into the selected format at once; formats are
// added, renamed (merged into an existing one on request) and deleted.
class CFormatsDlg : public EditorDlg {
  Q_OBJECT
 public:
  CFormatsDlg(CDravDoc& doc, QWidget* parent = nullptr);
  ~CFormatsDlg() override;

  // Whether the form was changed while the dialog ran.
  bool Changed() const { return changed_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void FillList(const std::string& select);
  void ShowSelected();
  void Store();
  void WidthEdited();
  void NewFormat();
  void RenameFormat();
  void DeleteFormat();
  std::string Selected() const;

  CDravDoc& doc_;
  bool changed_ = false;
  bool loading_ = false;
  QListWidget* names_;
  QListWidget* fields_;
  QLineEdit* macro_;
  std::unique_ptr<FormatControls> format_;
  QPushButton* new_;
  QPushButton* rename_;
  QPushButton* delete_;
};

}  // namespace dravel
