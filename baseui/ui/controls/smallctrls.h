#pragma once

#include <QByteArray>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

#include "baseui/ui/controls/basecombo.h"

// The price levels A, B and C as large coloured letters: A green, B blue (a
// lighter blue in the dark scheme), C red.
class CLevelCombo : public DropList {
  Q_OBJECT
 public:
  explicit CLevelCombo(QWidget* parent = nullptr);

  // The heavy font 1.7 times the dialog's height; item heights follow it.
  void InitFont();
  // The colour of a level's letter (0 A, 1 B, 2 C) in the current scheme.
  static QColor LevelColor(int level);
  int ItemHeight() const { return itemHeight_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int itemHeight_ = 0;
};

// A drop-down of objects written in two columns: the identifier before the
// item's TAB and the name after it, from a column as wide as "999-99-99-999   ".
class CObjCombo : public DropList {
  Q_OBJECT
 public:
  explicit CObjCombo(QWidget* parent = nullptr);

  // Items "identifier\tname"; sorted by plain comparison when the combo sorts.
  void SetObjectList(const QStringList& items);
  void SetSorted(bool sorted) { sorted_ = sorted; }
  // Where the name column starts (pixels from the item's left edge).
  int NameColumn() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool sorted_ = false;
};

// Picture resources of the program by name (the designed resources of type
// "STRING"): registered by the code that ships them.
void RegisterPictureResource(const QString& name, const QByteArray& bytes);
QByteArray FindPictureResource(const QString& name);
// A picture as PNG bytes, the form resources are registered in.
QByteArray PngBytes(const QImage& image);

// A static that shows a picture from the program's resources or from memory,
// at its own size (clipped) or stretched over the control.
class CPictureCtrl : public QLabel {
  Q_OBJECT
 public:
  explicit CPictureCtrl(QWidget* parent = nullptr);

  // The control's own text names the resource; with darkVariant and the dark
  // scheme the name gets a 'D'. A missing resource changes nothing.
  void LoadPicture(bool darkVariant);
  // Replaces the picture; false (and no picture) when the bytes are none.
  bool SetPictureData(const QByteArray& bytes);
  void SetStretch(bool stretch);
  bool HasPicture() const { return !picture_.isNull(); }
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  bool stretch_ = false;
};

// A new row of page that opens with the picture control 2306 showing the
// resource (its dark variant in the dark scheme), size pixels square, at the
// top; the page's fields go after it.
QHBoxLayout* PictureRow(QWidget* page, const QString& resource, int size);

// Invalidates the whole window and paints it at once.
void RepaintNow(QWidget* window);
