#pragma once

#include <memory>
#include <string>
#include <vector>

#include "baseui/ui/dialogs/basedlg.h"
#include "edeclarations/bulk/bulkentry.h"
#include "edeclarations/bulk/bulktree.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The bulk dialog: the declarations found by the search in a tree by firm or
// owner and employee, all checked at first; the user unchecks what is not to
// be handled, searches the tree, previews a declaration and starts the run.
// The marks and counts live in the tree model; the widget only shows them,
// and a click on a check box or Space changes one mark once.
class BulkDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1025;
  static constexpr int kTreeId = 6341;
  static constexpr int kCounterId = 6342;
  static constexpr int kSearchId = 6344;
  static constexpr int kSearchNextId = 6345;
  static constexpr int kRunId = 6346;

  BulkDlg(bool sign, std::vector<BulkEntry>& entries, const SubjectNames& names,
          QWidget* parent = nullptr);
  ~BulkDlg() override;

  // For the preview, the search and tests.
  const BulkTreeModel& Model() const { return *model_; }
  QTreeWidget* Tree() const { return tree_; }
  QTreeWidgetItem* ItemOf(int node) const { return items_[static_cast<std::size_t>(node)]; }
  int NodeOf(const QTreeWidgetItem* item) const;
  QString CounterText() const;
  // Toggles the node's mark (as a click on its check box).
  void ToggleNode(int node);
  // The search from the top with the text, and the next hit.
  void FindText(const QString& text);
  void FindNext();

  // The pictures of the tree's nodes, drawn by the program.
  static QIcon NodeIcon(int image);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnItemChanged(QTreeWidgetItem* item);
  void ShowNode(int node);
  void ShowMarks(int node);
  void ShowCounter();
  void OnSelectionChanged();
  void OnSearch();
  void OnRun();
  void Preview(int node);

  bool sign_;
  std::vector<BulkEntry>& entries_;
  const SubjectNames& names_;
  std::unique_ptr<BulkTreeModel> model_;
  std::vector<QTreeWidgetItem*> items_;
  QTreeWidget* tree_ = nullptr;
  QLabel* counter_ = nullptr;
  QPushButton* preview_ = nullptr;
  QPushButton* search_ = nullptr;
  QPushButton* searchNext_ = nullptr;
  QPushButton* run_ = nullptr;
  std::string lastSearch_;
  bool showing_ = false;
};

// "Szukaj": the text to look for (not empty).
class InputBox : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 1026;
  explicit InputBox(QWidget* parent = nullptr);

  std::string text;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  QLineEdit* edit_ = nullptr;
};

// The bulk dialog as the search's runner.
void InstallBulkDialog();
