#pragma once

#include <QString>
#include <vector>

#include "classbrowse/classtree.h"
#include "classbrowse/ui/base0dlg.h"

class QPushButton;

namespace classbrowse {

class ResultLBox;

// The matches of a description search, each shown by its last node. Ends with
// Accepted (choose the selected match, in choose mode only), kGoTo (show it
// in the main dialog) or Rejected; Selected() is the match's index.
class ResultsDlg : public Base0Dlg {
  Q_OBJECT
 public:
  static constexpr int kGoTo = 11;

  ResultsDlg(const ClassTree& tree, const QString& caption, const std::vector<std::vector<Node>>& results,
             bool chooseMode, QWidget* parent);

  int Selected() const;
  ResultLBox* List() const { return list_; }

 protected:
  void OnInitDialog() override;

 private:
  void UpdateChoose();
  void Activated();

  const ClassTree& tree_;
  const std::vector<std::vector<Node>>& results_;
  const bool choose_;
  ResultLBox* list_;
  QPushButton* chooseButton_;
};

}  // namespace classbrowse
