#pragma once

#include <QListWidget>

#include "classbrowse/classtree.h"

namespace classbrowse {

// Where a list draws, in pixels from its left edge; the description ends
// descrRight pixels before the list's client width.
struct ListColumns {
  int bitmapLeft = -1;  // -1: no pictures
  int codeFrom = 0;
  int codeTo = 0;
  int separator = 0;
  int descrFrom = 0;
  int descrRight = 0;
};

// The columns of the main list (u: one average character of the dialog,
// scrollBar: the width of a vertical scroll bar, which Nomexa's list has and
// Klasora's has not) and of the results list.
ListColumns MainListColumns(Layout layout, int u, int scrollBar);
ListColumns ResultListColumns(int u, int scrollBar);

// An owner-drawn list of nodes, each as tall as its description wrapped
// between the description's columns: a code column, a separator line, the
// description; pictures for a node with children and for the up item, which
// stands for the current node on light yellow with ":" after its
// description. Enter and a double click ask for the selected item to be
// activated.
class CodeListBox : public QListWidget {
  Q_OBJECT
 public:
  CodeListBox(const ClassTree& tree, QWidget* parent);

  void SetColumns(const ListColumns& columns);
  const ListColumns& Columns() const { return columns_; }
  const ClassTree& Tree() const { return tree_; }
  int DescriptionRight() const;

  void AddNode(Node node, bool upItem = false);
  Node NodeAt(int row) const;
  bool IsUpItem(int row) const;
  // The node of the selected item, 0 when nothing is selected.
  Node CurrentNode() const { return NodeAt(currentRow()); }
  bool CurrentIsUp() const { return IsUpItem(currentRow()); }

 signals:
  void activateRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const ClassTree& tree_;
  ListColumns columns_;
};

// The main dialog's list: also space and Ctrl+PageDown activate; Ctrl+PageUp
// asks for the level above, Ctrl+Home for the top level.
class NodeListBox : public CodeListBox {
  Q_OBJECT
 public:
  NodeListBox(const ClassTree& tree, QWidget* parent);

 signals:
  void levelUpRequested();
  void topRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The results dialog's list: the matches without pictures.
class ResultLBox : public CodeListBox {
  Q_OBJECT
 public:
  using CodeListBox::CodeListBox;
};

}  // namespace classbrowse
