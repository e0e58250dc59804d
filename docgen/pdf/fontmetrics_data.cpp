// Generated once from the standard font metrics (AFM) of Helvetica and
// Helvetica-Bold; the oblique styles share these widths and every Courier glyph
// is 600 units wide. Units are 1/1000 of the font size.

#include "docgen/pdf/fontmetrics.h"

namespace quorin {

const char* const kWin1250GlyphNames[256] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x00
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x08
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x10
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x18
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",  // 0x20
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",  // 0x28
    "zero", "one", "two", "three", "four", "five", "six", "seven",  // 0x30
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",  // 0x38
    "at", "A", "B", "C", "D", "E", "F", "G",  // 0x40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 0x48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 0x50
    "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",  // 0x58
    "grave", "a", "b", "c", "d", "e", "f", "g",  // 0x60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 0x68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 0x70
    "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", nullptr,  // 0x78
    "Euro", "twosuperior", "quotesinglbase", "threesuperior", "quotedblbase", "ellipsis", "dagger", "daggerdbl",  // 0x80
    nullptr, "perthousand", "Scaron", "guilsinglleft", "Sacute", "Tcaron", "Zcaron", "Zacute",  // 0x88
    nullptr, "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",  // 0x90
    nullptr, "trademark", "scaron", "guilsinglright", "sacute", "tcaron", "zcaron", "zacute",  // 0x98
    "space", "caron", "breve", "Lslash", "currency", "Aogonek", "brokenbar", "section",  // 0xA0
    "dieresis", "copyright", "Scedilla", "guillemotleft", "logicalnot", "hyphen", "registered", "Zdotaccent",  // 0xA8
    "degree", "plusminus", "ogonek", "lslash", "acute", "mu", "paragraph", "periodcentered",  // 0xB0
    "cedilla", "aogonek", "scedilla", "guillemotright", "Lcaron", "hungarumlaut", "lcaron", "zdotaccent",  // 0xB8
    "Racute", "Aacute", "Acircumflex", "Abreve", "Adieresis", "Lacute", "Cacute", "Ccedilla",  // 0xC0
    "Ccaron", "Eacute", "Eogonek", "Edieresis", "Ecaron", "Iacute", "Icircumflex", "Dcaron",  // 0xC8
    "Dcroat", "Nacute", "Ncaron", "Oacute", "Ocircumflex", "Ohungarumlaut", "Odieresis", "multiply",  // 0xD0
    "Rcaron", "Uring", "Uacute", "Uhungarumlaut", "Udieresis", "Yacute", "Tcommaaccent", "germandbls",  // 0xD8
    "racute", "aacute", "acircumflex", "abreve", "adieresis", "lacute", "cacute", "ccedilla",  // 0xE0
    "ccaron", "eacute", "eogonek", "edieresis", "ecaron", "iacute", "icircumflex", "dcaron",  // 0xE8
    "dcroat", "nacute", "ncaron", "oacute", "ocircumflex", "ohungarumlaut", "odieresis", "divide",  // 0xF0
    "rcaron", "uring", "uacute", "uhungarumlaut", "udieresis", "yacute", "tcommaaccent", "dotaccent",  // 0xF8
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
    556, 333, 222, 333, 333, 1000, 556, 556, 0, 1000, 667, 333, 667, 611, 611, 611,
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
    556, 333, 278, 333, 500, 1000, 556, 556, 0, 1000, 667, 333, 667, 611, 611, 611,
    0, 278, 278, 500, 500, 350, 556, 1000, 0, 1000, 556, 333, 556, 389, 500, 500,
    278, 333, 333, 611, 556, 722, 280, 556, 333, 737, 667, 556, 584, 333, 737, 611,
    400, 584, 333, 278, 333, 611, 556, 278, 333, 556, 556, 556, 611, 333, 400, 500,
    722, 722, 722, 722, 722, 611, 722, 722, 722, 667, 667, 667, 667, 278, 278, 722,
    722, 722, 722, 778, 778, 778, 778, 584, 722, 722, 722, 722, 722, 667, 611, 611,
    389, 556, 556, 556, 556, 278, 556, 556, 556, 556, 556, 556, 556, 278, 278, 743,
    611, 611, 611, 611, 611, 611, 611, 584, 389, 611, 611, 611, 611, 556, 333, 333,
};

}  // namespace quorin
