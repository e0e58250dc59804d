#pragma once

#include <QFrame>
#include <QString>
#include <vector>

#include "base/palette/colorref.h"

// The colours of chart series and pie slices, in order; further series take
// the list again from its start.
COLORREF ChartColor(int index);

// A colour swatch; colour 0 fills nothing.
class CColorStatic : public QFrame {
  Q_OBJECT
 public:
  explicit CColorStatic(COLORREF color = 0, QWidget* parent = nullptr);
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  COLORREF color_;
};

// The scale of a bar chart: the values' extremes, their range (zero always
// on the scale), the step of the value lines and the lines themselves.
struct GraphScale {
  double max = 0;
  double min = 0;
  double range = 0;
  double step = 0;
  std::vector<double> lines;  // positive multiples of the step up to max, then negative ones
};
// A tenth of the range with its leading digit rounded up: 37 gives 4, 8 gives
// 0.8, 10 gives 1, 0.37 gives 0.04; 0 for no range.
double GraphGridStep(double range);
GraphScale ComputeGraphScale(const std::vector<double>& values);

// A grouped bar chart: per point a group of bars, one per series, from the
// zero line up or down, with the point's label below and value lines across.
class CGraph : public QFrame {
  Q_OBJECT
 public:
  explicit CGraph(QWidget* parent = nullptr);

  // Values 0, colours from the chart list, empty labels; earlier ones dropped.
  void SetSize(int series, int points);
  void SetValue(int series, int point, double value);
  void SetSeriesColor(int series, COLORREF color);
  void SetLabel(int point, const QString& text);

  int SeriesCount() const { return series_; }
  int PointCount() const { return points_; }
  double GetValue(int series, int point) const;
  COLORREF GetSeriesColor(int series) const;
  GraphScale Scale() const { return ComputeGraphScale(values_); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int series_ = 0;
  int points_ = 0;
  std::vector<double> values_;
  std::vector<COLORREF> colors_;
  std::vector<QString> labels_;
};

// A pie of at most 12 slices, counter-clockwise from three o'clock; slices of
// zero or negative value are left out.
class CPie : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kMaxSlices = 12;

  explicit CPie(QWidget* parent = nullptr);

  void SetSliceCount(int count);
  int SliceCount() const { return static_cast<int>(values_.size()); }
  void SetValue(int slice, double value);
  void SetSliceColor(int slice, COLORREF color);
  // The slice's colour, 0 beyond the count.
  COLORREF GetSliceColor(int slice) const;
  // Start and span of each drawn slice in sixteenths of a degree (Qt's pie
  // angles); skipped slices are left out.
  struct Span {
    int slice;
    int start;
    int span;
  };
  std::vector<Span> Spans() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<double> values_;
  std::vector<COLORREF> colors_;
};
