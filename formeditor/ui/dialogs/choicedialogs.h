#pragma once

#include <string>
#include <vector>

#include "docgen/forms/formmodel.h"
#include "formeditor/ui/dialogs/editordlg.h"

class QListWidget;

namespace dravel {

// "Wybór pola" (dialog 104): a field of the page (or of page 0) by its
// identifier. With no field the run answers Cancel at once, with one field OK
// and that field, unshown.
class CSelField : public EditorDlg {
  Q_OBJECT
 public:
  CSelField(const std::vector<CField>& fields, unsigned page, std::string identifier, QWidget* parent = nullptr);

  int DoModal() override;
  std::string identifier;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QStringList ids_;
  QListWidget* list_;
};

// "Wybierz formularz" (dialog 146): the forms of a folder by title.
class ChoiceDlg : public EditorDlg {
  Q_OBJECT
 public:
  explicit ChoiceDlg(std::string folder, QWidget* parent = nullptr);

  std::string title;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string folder_;
  QListWidget* list_;
};

// "O programie" (dialog 100).
class CAboutDlg : public EditorDlg {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace dravel
