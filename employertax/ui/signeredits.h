#pragma once

#include <functional>
#include <initializer_list>
#include <map>

class QGridLayout;
class QLineEdit;
class QWidget;

// A captioned one-line edit of a form: its control id, caption and length.
struct LabelledEdit {
  int id;
  const char* caption;
  int length;
};

// The edits, one a line from the line given (which moves past them), each
// spanning columnSpan columns; watch is called with each edit.
void AddLabelledEdits(QGridLayout* grid, int& line, QWidget* page, std::map<int, QLineEdit*>& texts,
                      const std::function<void(QWidget*)>& watch, std::initializer_list<LabelledEdit> edits,
                      int columnSpan);

// The statement signer's first name (15 characters; 5882 on the PIT-11
// forms) and surname (30; 5883) on a form's grid from the line given, which
// moves past them; watch is called with each edit.
void AddSignerEdits(QGridLayout* grid, int& line, QWidget* page, std::map<int, QLineEdit*>& texts,
                    const std::function<void(QWidget*)>& watch, int firstNameId = 5882, int surnameId = 5883);
