#pragma once

#include "baseui/ui/controls/numedit.h"

// The numeric fields of the dialogs: CNumEdit with the integer digits and
// decimals fixed by the class (the digits of the name), showing zero and
// grouping as most uses want them (a few pass other values), and for the U...
// classes without sign.
template <int IntDigitsT, int DecimalsT, bool NonNegativeT, bool DefaultShowZero,
          bool DefaultGrouping>
class NumEditPreset : public CNumEdit {
 public:
  explicit NumEditPreset(QWidget* parent = nullptr, bool showZero = DefaultShowZero,
                         bool grouping = DefaultGrouping)
      : CNumEdit(IntDigitsT, DecimalsT, showZero, grouping, parent) {
    if (NonNegativeT) SetNonNegative(true);
  }
};

//                                  digits, decimals, no sign, show zero, grouping
using CNumEdit1d4 = NumEditPreset<1, 4, false, true, true>;
using CNumEdit2d0 = NumEditPreset<2, 0, false, true, true>;
using CNumEdit2d2 = NumEditPreset<2, 2, false, true, true>;
using CNumEdit3d2 = NumEditPreset<3, 2, false, true, true>;
using CNumEdit6d0 = NumEditPreset<6, 0, false, false, true>;
using CNumEdit6d1 = NumEditPreset<6, 1, false, false, true>;
using CNumEdit6d2 = NumEditPreset<6, 2, false, false, true>;
using CNumEditDZP = NumEditPreset<6, 2, false, false, true>;
using CNumEdit7d0 = NumEditPreset<7, 0, false, false, true>;
using CNumEdit7d2 = NumEditPreset<7, 2, false, false, true>;
using CLongNumEdit = NumEditPreset<7, 2, false, false, true>;
using CNumEdit8d0 = NumEditPreset<8, 0, false, false, true>;
using CNumEdit8d2 = NumEditPreset<8, 2, false, false, true>;
using NumEdit8d2 = NumEditPreset<8, 2, false, true, true>;
using CNumEdit9d2 = NumEditPreset<9, 2, false, false, true>;
using MarginEdit = NumEditPreset<3, 2, false, false, false>;
using UNumEdit2d0 = NumEditPreset<2, 0, true, false, true>;
using UNumEdit2d2 = NumEditPreset<2, 2, true, false, true>;
using UNumEdit3d0 = NumEditPreset<3, 0, true, false, true>;
using UNumEdit5d2 = NumEditPreset<5, 2, true, false, true>;
using UNumEdit6d0 = NumEditPreset<6, 0, true, false, true>;
using NumEditVar = NumEditPreset<6, 0, true, false, true>;
using UNumEdit6d1 = NumEditPreset<6, 1, true, false, true>;
using UNumEdit6d2 = NumEditPreset<6, 2, true, false, true>;
using UNumEdit7d0 = NumEditPreset<7, 0, true, false, true>;
using UNumEdit7d2 = NumEditPreset<7, 2, true, false, true>;
using ULongNumEdit = NumEditPreset<7, 2, true, false, true>;
using UNumEdit8d0 = NumEditPreset<8, 0, true, false, true>;
using UNumEditVar = NumEditPreset<8, 0, true, false, true>;
using UNumEdit8d2 = NumEditPreset<8, 2, true, false, true>;
using mmEdit2 = NumEditPreset<2, 0, true, true, true>;
using mmEdit3 = NumEditPreset<3, 0, true, true, true>;
using XRateEdit = NumEditPreset<6, 9, true, false, false>;
