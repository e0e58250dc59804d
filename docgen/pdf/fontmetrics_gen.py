#!/usr/bin/env python3
# Writes fontmetrics_data.cpp from the AFM files of the URW base-35 fonts (Debian
# fonts-urw-base35), whose Nimbus Sans metrics are those of the standard Helvetica.
# Run once when the table must change: python3 fontmetrics_gen.py fontmetrics_data.cpp
ascii = """space exclam quotedbl numbersign dollar percent ampersand quotesingle parenleft parenright asterisk plus comma hyphen period slash
zero one two three four five six seven eight nine colon semicolon less equal greater question
at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z bracketleft backslash bracketright asciicircum underscore
grave a b c d e f g h i j k l m n o p q r s t u v w x y z braceleft bar braceright asciitilde""".split()
# 0x81 and 0x83, which Windows-1250 leaves undefined, carry the superscript
# two and three of units of measure (m², m³).
high = """Euro twosuperior quotesinglbase threesuperior quotedblbase ellipsis dagger daggerdbl - perthousand Scaron guilsinglleft Sacute Tcaron Zcaron Zacute
- quoteleft quoteright quotedblleft quotedblright bullet endash emdash - trademark scaron guilsinglright sacute tcaron zcaron zacute
space caron breve Lslash currency Aogonek brokenbar section dieresis copyright Scedilla guillemotleft logicalnot hyphen registered Zdotaccent
degree plusminus ogonek lslash acute mu paragraph periodcentered cedilla aogonek scedilla guillemotright Lcaron hungarumlaut lcaron zdotaccent
Racute Aacute Acircumflex Abreve Adieresis Lacute Cacute Ccedilla Ccaron Eacute Eogonek Edieresis Ecaron Iacute Icircumflex Dcaron
Dcroat Nacute Ncaron Oacute Ocircumflex Ohungarumlaut Odieresis multiply Rcaron Uring Uacute Uhungarumlaut Udieresis Yacute Tcommaaccent germandbls
racute aacute acircumflex abreve adieresis lacute cacute ccedilla ccaron eacute eogonek edieresis ecaron iacute icircumflex dcaron
dcroat nacute ncaron oacute ocircumflex ohungarumlaut odieresis divide rcaron uring uacute uhungarumlaut udieresis yacute tcommaaccent dotaccent""".split()
assert len(ascii) == 95, len(ascii)
assert len(high) == 128, len(high)
names = [None]*256
for i,n in enumerate(ascii): names[32+i] = n
for i,n in enumerate(high): names[128+i] = None if n == '-' else n
import re
import sys
D='/usr/share/fonts/type1/urw-base35/'
def load(f):
    w={}
    for line in open(D+f, encoding='latin-1'):
        m=re.match(r'C (-?\d+) ; WX (\d+) ; N (\S+) ;', line)
        if m: w[m.group(3)]=int(m.group(2))
    return w
reg=load('NimbusSans-Regular.afm'); bold=load('NimbusSans-Bold.afm')
out=[]
out.append('// Generated once from the standard font metrics (AFM) of Helvetica and\n// Helvetica-Bold; the oblique styles share these widths and every Courier glyph\n// is 600 units wide. Units are 1/1000 of the font size.\n')
out.append('#include "docgen/pdf/fontmetrics.h"\n\nnamespace quorin {\n')
out.append('const char* const kWin1250GlyphNames[256] = {')
ents=[('"%s"' % n) if n else 'nullptr' for n in names]
for i in range(0,256,8):
    out.append('    ' + ', '.join(ents[i:i+8]) + ',  // 0x%02X' % i)
out.append('};\n')
for var,tab in (('kHelveticaWidths',reg),('kHelveticaBoldWidths',bold)):
    out.append('const std::uint16_t %s[256] = {' % var)
    row=[]
    for c in range(256):
        n=names[c]
        row.append(str(tab[n] if n else 0))
    for i in range(0,256,16):
        out.append('    ' + ', '.join(row[i:i+16]) + ',')
    out.append('};\n')
out.append('}  // namespace quorin')
open(sys.argv[1],'w').write('\n'.join(out)+'\n')
