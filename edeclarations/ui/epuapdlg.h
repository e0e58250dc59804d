#pragma once

#include <QLineEdit>
#include <string>

#include "baseui/ui/dialogs/basedlg.h"
#include "edeclarations/signing/trustedprofile.h"

class QMimeData;
class RadioBtn;

// "Wybór rodzaju podpisu": a qualified certificate (or company seal) or the
// trusted profile.
class SignatureTypeDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 256;

  SignatureTypeDlg(const std::string& prompt, int kind, QWidget* parent = nullptr);

  int kind;

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  std::string prompt_;
  RadioBtn* qualified_ = nullptr;
  RadioBtn* trusted_ = nullptr;
};

// An edit holding a file's path that, when clicked, starts dragging that file
// (as a file URL, the way file managers hand files to a browser page).
class DragEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DragEdit(QWidget* parent = nullptr);
  // What a drag carries: the file's URL and its path as text.
  QMimeData* MakeMimeData() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// "Podpisywanie profilem zaufanym": the user signs the written file on the
// government signer page and gives back the signed file.
class EpuapDlg : public BaseDlg {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 431;

  explicit EpuapDlg(TrustedProfileRequest& request, QWidget* parent = nullptr);

 protected:
  void CreateControls() override;
  bool OnInitDialog() override;
  bool DoDataExchange(bool save) override;

 private:
  void Browse();

  TrustedProfileRequest& request_;
  DragEdit* drag_ = nullptr;
  QLineEdit* signedPath_ = nullptr;
};

void InstallTrustedProfileDialogs();
