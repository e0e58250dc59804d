#pragma once

#include <QFont>
#include <QListWidget>

// A list box whose items are drawn in bold when IsBold says so of their data.
class BoldListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit BoldListBox(QWidget* parent = nullptr);

  // The dialog's font in bold weight, kept by the list.
  void CreateBoldFont(const QWidget* dialog);
  const QFont& BoldFont() const { return bold_; }

  // Adds an item with its data (the number the bold test looks at).
  int AddString(const QString& text, qintptr data = 0);
  qintptr GetItemData(int row) const;
  void SetItemData(int row, qintptr data);

  // Default: the item data is not 0.
  virtual bool IsBold(qintptr itemData) const { return itemData != 0; }

 private:
  QFont bold_;
};
