#pragma once

#include <functional>
#include <map>

class QGridLayout;
class QLineEdit;
class QWidget;

// The statement signer's first name (5882, 15 characters) and surname (5883,
// 30) on a PIT-11 form's grid from the line given, which moves past them;
// watch is called with each edit.
void AddSignerEdits(QGridLayout* grid, int& line, QWidget* page, std::map<int, QLineEdit*>& texts,
                    const std::function<void(QWidget*)>& watch);
