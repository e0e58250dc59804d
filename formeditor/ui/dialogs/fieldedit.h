#pragma once

#include <functional>
#include <memory>
#include <string>

#include "docgen/forms/formmodel.h"
#include "formeditor/ui/dialogs/editordlg.h"

class CDravDoc;
class CNumEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace dravel {

struct FormatControls;

// "Charakterystyka pola" (dialog 105): a field's text, activity, position,
// width and format, with a preview drawn as the field will look. The dialog
// works on copies and stores into the form only when OK has passed every
// check, so "Anuluj" leaves the form as it was.
class CFieldEdit : public EditorDlg {
  Q_OBJECT
 public:
  // check: whether the identifier may be kept (it tells the user why not).
  using IdentifierCheck = std::function<bool(const std::string&)>;

  explicit CFieldEdit(QWidget* parent = nullptr);
  ~CFieldEdit() override;

  // The field (by identifier) of the document that the next run edits.
  void SetField(CDravDoc& doc, const std::string& identifier, IdentifierCheck check);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void LoadFormat(const CFieldFormat& format);
  CFieldFormat DialogFormat() const;
  void RefreshPreviewText();
  void RefreshPreviewFont();
  void RefreshPreviewAlignment();
  void WidthChanged();
  void DeleteFormat();
  void FillFormatList();
  bool Refuse(QWidget* control, const std::string& message, bool beep = false);

  CDravDoc* doc_ = nullptr;
  std::string identifier_;
  // The form's formats as the dialog changes them (a format deleted here).
  CFieldFormatMap formats_;
  // The format name the field has while the dialog runs (the combo's choice).
  std::string formatName_;
  IdentifierCheck check_;
  int previewScale_ = 0;

  QLabel* identifierLabel_;
  QComboBox* formatCombo_;
  QLineEdit* text_;
  QLineEdit* macro_;
  std::unique_ptr<FormatControls> format_;
  CNumEdit* x_;
  CNumEdit* y_;
  CNumEdit* width_;
  QCheckBox* active_;
  QLabel* preview_;
};

}  // namespace dravel
