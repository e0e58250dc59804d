#pragma once

#include <QListWidget>
#include <string>

// The list of a code dictionary in two columns: the code, cut to the code
// width and drawn bold, and its text, wrapped over as many lines as it needs;
// a line between the columns runs down the whole list.
class CCodeListBox : public QListWidget {
  Q_OBJECT
 public:
  enum Role { kCodeRole = Qt::UserRole, kTextRole, kFullCodeRole };

  explicit CCodeListBox(int codeWidth, QWidget* parent = nullptr);

  int CodeWidth() const { return codeWidth_; }
  // Adds a row; the code is cut or padded to the code width.
  QListWidgetItem* AddRow(const std::string& code, const std::string& text);
  // The row's code (as cut), text and code as it stands in the file.
  static std::string RowCode(const QListWidgetItem* item);
  static std::string RowText(const QListWidgetItem* item);
  static std::string RowFullCode(const QListWidgetItem* item);

  // Column measures in pixels: margin, code column, text column.
  int Margin() const;
  int CodeColumnWidth() const;
  int TextColumnWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int codeWidth_;
};
