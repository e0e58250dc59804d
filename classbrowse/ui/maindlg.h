#pragma once

#include <string>

#include "classbrowse/classtree.h"
#include "classbrowse/locate.h"
#include "classbrowse/ui/base0dlg.h"

class QPushButton;

namespace classbrowse {

class NodeListBox;

// The browser's main dialog: one level of the tree at a time, the current
// node's children under an up item that stands for the node itself. In
// choose mode a code may be chosen, which Code() then gives; otherwise the
// dialog only shows the classification. It opens at the starting code (or
// warns, once it shows, that the code is not in the tree).
class MainDlg : public Base0Dlg {
  Q_OBJECT
 public:
  MainDlg(const ClassTree& tree, bool chooseMode, std::string code, QWidget* parent);

  const std::string& Code() const { return code_; }
  const NodePath& Path() const { return path_; }
  NodeListBox* List() const { return list_; }

 protected:
  void OnInitDialog() override;
  void showEvent(QShowEvent* event) override;

 private:
  // Resets the path to the root and extends it towards the code; a childless
  // node at its end is taken off and given back to be selected.
  Node LocateFromRoot(const std::string& code, bool& notFound);
  void Fill(Node select);
  void UpdateButtons();
  void Activate();
  void LevelUp();
  void GoTop();
  void Choose();
  void Search();
  void SearchDescriptions(const std::string& text);
  void Help();
  void WarnIfNotFound();

  const ClassTree& tree_;
  const bool choose_;
  std::string code_;
  NodePath path_;
  bool notFound_ = false;
  bool shown_ = false;
  NodeListBox* list_;
  QPushButton* chooseButton_;
  QPushButton* enter_;
  QPushButton* cancel_;
};

}  // namespace classbrowse
