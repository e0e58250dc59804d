#pragma once

#include <QListWidget>
#include <vector>

#include "shell/users/useradmin.h"

// The list of users or groups: name and description in two columns with a
// line between them, in the order the items are added (the administration
// reads them ordered by name). Each item keeps its record.
class CUGListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CUGListBox(QWidget* parent = nullptr);

  void AddItem(const UGItem& item);
  void RemoveAll();
  // The selected item's record, null when none is selected.
  const UGItem* GetSelectedItem() const;
  const UGItem* GetItem(int index) const;
  // Item height 8 vertical dialog units; margins and the column line from 4
  // horizontal ones, as the dialog's font measures them.
  void SetGeometry(const QWidget* dialog);
  int Margin() const { return margin_; }
  int Separator() const { return separator_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<UGItem> items_;
  int itemHeight_ = 13;
  int margin_ = 3;
  int separator_ = 102;
};
