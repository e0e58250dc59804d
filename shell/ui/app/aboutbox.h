#pragma once

#include <QString>

#include "baseui/ui/dialogs/basedlg.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Informacje o programie": the program's name and version, the folders of
// this installation, the buttons of the release notes and of the update
// check, and the support panel.
class CAboutBox : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 100;

  explicit CAboutBox(QWidget* parent = nullptr);

  // The five lines of the folders box.
  static QString FoldersText();
  // The support panel's colour by the colour scheme.
  static QColor SupportPanelColor();
  // The colour of the support panel's title.
  static QColor SupportTitleColor();

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;

 private:
  void OnWhatsNew();
  void OnCheckUpdate();

  QPlainTextEdit* folders_ = nullptr;
};
