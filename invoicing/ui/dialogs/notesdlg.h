#pragma once

#include <string>

#include "baseui/ui/browser/browser2.h"
#include "baseui/ui/dialogs/acceldialog.h"
#include "baseui/ui/dialogs/basedlg.h"
#include "platform/dao/dao.h"

class CheckBox;
class QPlainTextEdit;
class QLineEdit;

// The notes dictionary of a category, in index order (cat, optional, note1).
class InvNotesBro : public CBrowser2 {
  Q_OBJECT
 public:
  InvNotesBro(platform::dao::CdbDatabase& db, std::string category, std::string current);
  ~InvNotesBro() override;

  bool IsPositionValid() override;
  bool GoFirst() override;
  bool GoLast() override;
  bool GoPrev() override;
  bool GoNext() override;
  void FetchRow() override;
  void EditCurrent() override;
  platform::dao::CdbRecordset* GetRecordset() override { return opened_ ? &rs_ : nullptr; }

  bool HasRows() const { return hasRows_; }
  bool CurrentDefault() const { return isDefault_; }
  const std::string& CurrentText() const { return text_; }
  std::function<void()> onChoose;
  // Re-reads the rows, keeping the cursor on the text when it is there.
  void RefillAt(const std::string& text, bool isDefault);

  void OnNoRows() override { hasRows_ = false; }
  void AfterFill() override { hasRows_ = GetFilled() > 0; }

 protected:
  bool OnCreate() override;

 private:
  bool SameCategory();

  platform::dao::CdbDatabase& db_;
  std::string category_;
  std::string current_;
  platform::dao::CdbRecordset rs_;
  bool opened_ = false;
  bool noMatch_ = false;
  bool hasRows_ = false;
  bool isDefault_ = false;
  std::string text_;
};

// "Uwagi do faktur" (dialog 214): choose, add, edit and delete the texts of a
// category.
class InvNotesBroDlg : public CAccelDialog {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 214;

  InvNotesBroDlg(platform::dao::CdbDatabase& db, std::string category, std::string current,
                 QWidget* parent = nullptr);
  ~InvNotesBroDlg() override;

  const std::string& Chosen() const { return chosen_; }
  InvNotesBro* Browser() const { return browser_; }
  void OnCommand(int id) override;
  bool IsEnabled(int id) const;

 protected:
  bool OnInitDialog() override;

 private:
  void AddNote();
  void EditNote();
  void DeleteNote();
  void Choose();
  void UpdateMenu();

  platform::dao::CdbDatabase& db_;
  std::string category_;
  std::string current_;
  std::string chosen_;
  InvNotesBro* browser_ = nullptr;
  class QMenuBar* menu_ = nullptr;
};

// "Uwaga do faktur" (213) or, for the legal bases, "Podstawa prawna
// zwolnienia od podatku" (212): one text and its default flag.
class InvNoteDlg : public BaseDlg {
  Q_OBJECT
 public:
  InvNoteDlg(std::string category, bool isDefault, std::string text, QWidget* parent = nullptr);
  ~InvNoteDlg() override;

  bool IsDefault() const { return default_; }
  const std::string& Text() const { return text_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string category_;
  bool default_;
  std::string text_;
  CheckBox* check_;
  QPlainTextEdit* notes_ = nullptr;
  QLineEdit* basis_ = nullptr;
};

// Runs the dictionary of the category with the current text preselected;
// the chosen text, empty when the user cancelled.
std::string ChooseInvoiceNote(platform::dao::CdbDatabase& db, const std::string& category,
                              const std::string& current, QWidget* parent = nullptr);
