// Generated once from the standard font metrics (AFM) of Helvetica and
// Helvetica-Bold; the oblique styles share these widths and every Courier glyph
// is 600 units wide. Units are 1/1000 of the font size.

#include "docgen/pdf/fontmetrics.h"

namespace quorin {

const Win1250Glyph kWin1250Glyphs[256] = {
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x00
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x04
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x08
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x0C
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x10
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x14
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x18
    {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr}, {0x0000, nullptr},  // 0x1C
    {0x0020, "space"}, {0x0021, "exclam"}, {0x0022, "quotedbl"}, {0x0023, "numbersign"},  // 0x20
    {0x0024, "dollar"}, {0x0025, "percent"}, {0x0026, "ampersand"}, {0x0027, "quotesingle"},  // 0x24
    {0x0028, "parenleft"}, {0x0029, "parenright"}, {0x002A, "asterisk"}, {0x002B, "plus"},  // 0x28
    {0x002C, "comma"}, {0x002D, "hyphen"}, {0x002E, "period"}, {0x002F, "slash"},  // 0x2C
    {0x0030, "zero"}, {0x0031, "one"}, {0x0032, "two"}, {0x0033, "three"},  // 0x30
    {0x0034, "four"}, {0x0035, "five"}, {0x0036, "six"}, {0x0037, "seven"},  // 0x34
    {0x0038, "eight"}, {0x0039, "nine"}, {0x003A, "colon"}, {0x003B, "semicolon"},  // 0x38
    {0x003C, "less"}, {0x003D, "equal"}, {0x003E, "greater"}, {0x003F, "question"},  // 0x3C
    {0x0040, "at"}, {0x0041, "A"}, {0x0042, "B"}, {0x0043, "C"},  // 0x40
    {0x0044, "D"}, {0x0045, "E"}, {0x0046, "F"}, {0x0047, "G"},  // 0x44
    {0x0048, "H"}, {0x0049, "I"}, {0x004A, "J"}, {0x004B, "K"},  // 0x48
    {0x004C, "L"}, {0x004D, "M"}, {0x004E, "N"}, {0x004F, "O"},  // 0x4C
    {0x0050, "P"}, {0x0051, "Q"}, {0x0052, "R"}, {0x0053, "S"},  // 0x50
    {0x0054, "T"}, {0x0055, "U"}, {0x0056, "V"}, {0x0057, "W"},  // 0x54
    {0x0058, "X"}, {0x0059, "Y"}, {0x005A, "Z"}, {0x005B, "bracketleft"},  // 0x58
    {0x005C, "backslash"}, {0x005D, "bracketright"}, {0x005E, "asciicircum"}, {0x005F, "underscore"},  // 0x5C
    {0x0060, "grave"}, {0x0061, "a"}, {0x0062, "b"}, {0x0063, "c"},  // 0x60
    {0x0064, "d"}, {0x0065, "e"}, {0x0066, "f"}, {0x0067, "g"},  // 0x64
    {0x0068, "h"}, {0x0069, "i"}, {0x006A, "j"}, {0x006B, "k"},  // 0x68
    {0x006C, "l"}, {0x006D, "m"}, {0x006E, "n"}, {0x006F, "o"},  // 0x6C
    {0x0070, "p"}, {0x0071, "q"}, {0x0072, "r"}, {0x0073, "s"},  // 0x70
    {0x0074, "t"}, {0x0075, "u"}, {0x0076, "v"}, {0x0077, "w"},  // 0x74
    {0x0078, "x"}, {0x0079, "y"}, {0x007A, "z"}, {0x007B, "braceleft"},  // 0x78
    {0x007C, "bar"}, {0x007D, "braceright"}, {0x007E, "asciitilde"}, {0x0000, nullptr},  // 0x7C
    {0x20AC, "Euro"}, {0x0000, nullptr}, {0x201A, "quotesinglbase"}, {0x0000, nullptr},  // 0x80
    {0x201E, "quotedblbase"}, {0x2026, "ellipsis"}, {0x2020, "dagger"}, {0x2021, "daggerdbl"},  // 0x84
    {0x0000, nullptr}, {0x2030, "perthousand"}, {0x0160, "Scaron"}, {0x2039, "guilsinglleft"},  // 0x88
    {0x015A, "Sacute"}, {0x0164, "Tcaron"}, {0x017D, "Zcaron"}, {0x0179, "Zacute"},  // 0x8C
    {0x0000, nullptr}, {0x2018, "quoteleft"}, {0x2019, "quoteright"}, {0x201C, "quotedblleft"},  // 0x90
    {0x201D, "quotedblright"}, {0x2022, "bullet"}, {0x2013, "endash"}, {0x2014, "emdash"},  // 0x94
    {0x0000, nullptr}, {0x2122, "trademark"}, {0x0161, "scaron"}, {0x203A, "guilsinglright"},  // 0x98
    {0x015B, "sacute"}, {0x0165, "tcaron"}, {0x017E, "zcaron"}, {0x017A, "zacute"},  // 0x9C
    {0x00A0, "space"}, {0x02C7, "caron"}, {0x02D8, "breve"}, {0x0141, "Lslash"},  // 0xA0
    {0x00A4, "currency"}, {0x0104, "Aogonek"}, {0x00A6, "brokenbar"}, {0x00A7, "section"},  // 0xA4
    {0x00A8, "dieresis"}, {0x00A9, "copyright"}, {0x015E, "Scedilla"}, {0x00AB, "guillemotleft"},  // 0xA8
    {0x00AC, "logicalnot"}, {0x00AD, "hyphen"}, {0x00AE, "registered"}, {0x017B, "Zdotaccent"},  // 0xAC
    {0x00B0, "degree"}, {0x00B1, "plusminus"}, {0x02DB, "ogonek"}, {0x0142, "lslash"},  // 0xB0
    {0x00B4, "acute"}, {0x00B5, "mu"}, {0x00B6, "paragraph"}, {0x00B7, "periodcentered"},  // 0xB4
    {0x00B8, "cedilla"}, {0x0105, "aogonek"}, {0x015F, "scedilla"}, {0x00BB, "guillemotright"},  // 0xB8
    {0x013D, "Lcaron"}, {0x02DD, "hungarumlaut"}, {0x013E, "lcaron"}, {0x017C, "zdotaccent"},  // 0xBC
    {0x0154, "Racute"}, {0x00C1, "Aacute"}, {0x00C2, "Acircumflex"}, {0x0102, "Abreve"},  // 0xC0
    {0x00C4, "Adieresis"}, {0x0139, "Lacute"}, {0x0106, "Cacute"}, {0x00C7, "Ccedilla"},  // 0xC4
    {0x010C, "Ccaron"}, {0x00C9, "Eacute"}, {0x0118, "Eogonek"}, {0x00CB, "Edieresis"},  // 0xC8
    {0x011A, "Ecaron"}, {0x00CD, "Iacute"}, {0x00CE, "Icircumflex"}, {0x010E, "Dcaron"},  // 0xCC
    {0x0110, "Dcroat"}, {0x0143, "Nacute"}, {0x0147, "Ncaron"}, {0x00D3, "Oacute"},  // 0xD0
    {0x00D4, "Ocircumflex"}, {0x0150, "Ohungarumlaut"}, {0x00D6, "Odieresis"}, {0x00D7, "multiply"},  // 0xD4
    {0x0158, "Rcaron"}, {0x016E, "Uring"}, {0x00DA, "Uacute"}, {0x0170, "Uhungarumlaut"},  // 0xD8
    {0x00DC, "Udieresis"}, {0x00DD, "Yacute"}, {0x0162, "Tcommaaccent"}, {0x00DF, "germandbls"},  // 0xDC
    {0x0155, "racute"}, {0x00E1, "aacute"}, {0x00E2, "acircumflex"}, {0x0103, "abreve"},  // 0xE0
    {0x00E4, "adieresis"}, {0x013A, "lacute"}, {0x0107, "cacute"}, {0x00E7, "ccedilla"},  // 0xE4
    {0x010D, "ccaron"}, {0x00E9, "eacute"}, {0x0119, "eogonek"}, {0x00EB, "edieresis"},  // 0xE8
    {0x011B, "ecaron"}, {0x00ED, "iacute"}, {0x00EE, "icircumflex"}, {0x010F, "dcaron"},  // 0xEC
    {0x0111, "dcroat"}, {0x0144, "nacute"}, {0x0148, "ncaron"}, {0x00F3, "oacute"},  // 0xF0
    {0x00F4, "ocircumflex"}, {0x0151, "ohungarumlaut"}, {0x00F6, "odieresis"}, {0x00F7, "divide"},  // 0xF4
    {0x0159, "rcaron"}, {0x016F, "uring"}, {0x00FA, "uacute"}, {0x0171, "uhungarumlaut"},  // 0xF8
    {0x00FC, "udieresis"}, {0x00FD, "yacute"}, {0x0163, "tcommaaccent"}, {0x02D9, "dotaccent"},  // 0xFC
};

const std::uint16_t kHelveticaWidths[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584, 0,
    556, 0, 222, 0, 333, 1000, 556, 556, 0, 1000, 667, 333, 667, 611, 611, 611,
    0, 222, 222, 333, 333, 350, 556, 1000, 0, 1000, 500, 333, 500, 317, 500, 500,
    278, 333, 333, 556, 556, 667, 260, 556, 333, 737, 667, 556, 584, 333, 737, 611,
    400, 584, 333, 222, 333, 556, 537, 278, 333, 556, 500, 556, 556, 333, 299, 500,
    722, 667, 667, 667, 667, 556, 722, 722, 722, 667, 667, 667, 667, 278, 278, 722,
    722, 722, 722, 778, 778, 778, 778, 584, 722, 722, 722, 722, 722, 667, 611, 611,
    333, 556, 556, 556, 556, 222, 500, 500, 500, 556, 556, 556, 556, 278, 278, 643,
    556, 556, 556, 556, 556, 556, 556, 584, 333, 556, 556, 556, 556, 500, 278, 333,
};

const std::uint16_t kHelveticaBoldWidths[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584, 0,
    556, 0, 278, 0, 500, 1000, 556, 556, 0, 1000, 667, 333, 667, 611, 611, 611,
    0, 278, 278, 500, 500, 350, 556, 1000, 0, 1000, 556, 333, 556, 389, 500, 500,
    278, 333, 333, 611, 556, 722, 280, 556, 333, 737, 667, 556, 584, 333, 737, 611,
    400, 584, 333, 278, 333, 611, 556, 278, 333, 556, 556, 556, 611, 333, 400, 500,
    722, 722, 722, 722, 722, 611, 722, 722, 722, 667, 667, 667, 667, 278, 278, 722,
    722, 722, 722, 778, 778, 778, 778, 584, 722, 722, 722, 722, 722, 667, 611, 611,
    389, 556, 556, 556, 556, 278, 556, 556, 556, 556, 556, 556, 556, 278, 278, 743,
    611, 611, 611, 611, 611, 611, 611, 584, 389, 611, 611, 611, 611, 556, 333, 333,
};

}  // namespace quorin
