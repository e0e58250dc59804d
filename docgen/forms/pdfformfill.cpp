#include "docgen/forms/pdfformfill.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "docgen/crypto/md5.h"
#include "docgen/forms/formdraw.h"
#include "docgen/internal/hooks.h"
#include "docgen/pdf/pdffonts.h"
#include "docgen/pdf/pdfpage.h"

namespace quorin {
namespace {

std::string Deflate(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("deflate");
  }
  out.resize(size);
  return out;
}

// The font size of a default appearance such as "/Helv 10 Tf 0 g"; 0 for automatic.
double DefaultAppearanceSize(const std::string& da) {
  std::size_t tf = da.find(" Tf");
  if (tf == std::string::npos) return 0;
  std::size_t start = da.find_last_of(" ", tf - 1);
  return std::atof(da.substr(start == std::string::npos ? 0 : start + 1, tf - start - 1).c_str());
}

bool IsIccBasedRgb(QPDFObjectHandle h) {
  if (!h.isArray() || h.getArrayNItems() != 2) return false;
  QPDFObjectHandle kind = h.getArrayItem(0);
  QPDFObjectHandle profile = h.getArrayItem(1);
  if (!kind.isNameAndEquals("/ICCBased") || !profile.isStream()) return false;
  QPDFObjectHandle n = profile.getDict().getKey("/N");
  return n.isInteger() && n.getIntValue() == 3;
}

// Replaces every ICC-based RGB colour space held directly inside h; true when any was.
bool ReplaceIccBased(QPDFObjectHandle h, QPDFObjectHandle replacement) {
  bool replaced = false;
  if (h.isDictionary()) {
    for (const std::string& key : h.getKeys()) {
      QPDFObjectHandle child = h.getKey(key);
      if (child.isIndirect()) continue;
      if (IsIccBasedRgb(child)) {
        h.replaceKey(key, replacement.shallowCopy());
        replaced = true;
      } else {
        replaced = ReplaceIccBased(child, replacement) || replaced;
      }
    }
  } else if (h.isArray()) {
    for (int i = 0; i < h.getArrayNItems(); ++i) {
      QPDFObjectHandle child = h.getArrayItem(i);
      if (child.isIndirect()) continue;
      if (IsIccBasedRgb(child)) {
        h.setArrayItem(i, replacement.shallowCopy());
        replaced = true;
      } else {
        replaced = ReplaceIccBased(child, replacement) || replaced;
      }
    }
  }
  return replaced;
}

class FormFiller {
 public:
  FormFiller(const std::string& source, const PdfFormFillOptions& options)
      : source_(source), options_(options) {
    pdf_.setSuppressWarnings(true);
    pdf_.processMemoryFile("form.pdf", source_.data(), source_.size());
  }

  std::string Fill(const FormFile& form, const std::map<std::string, std::string>& values) {
    std::map<std::string, std::string> drawn = FillFormFields(values);
    DrawOverPages(form, drawn);
    if (options_.backlite > 0) Lighten(options_.backlite);
    if (!options_.author.empty()) SetAuthor(options_.author);
    bool protect = !options_.userPassword.empty() || !options_.ownerPassword.empty();
    if (!protect && !pdf_.isEncrypted() && !pdf_.anyWarnings()) return IncrementalUpdate();
    return Rewrite(protect);
  }

 private:
  QPDFObjectHandle NewStream(const std::string& content, QPDFObjectHandle dict) {
    QPDFObjectHandle stream = pdf_.newStream();
    stream.replaceStreamData(Deflate(content), QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    for (const std::string& key : dict.getKeys()) stream.getDict().replaceKey(key, dict.getKey(key));
    changed_.insert(stream.getObjGen());
    return stream;
  }

  QPDFObjectHandle Font(int font) {
    if (fonts_[font].isInitialized()) return fonts_[font];
    if (!encoding_.isInitialized()) {
      encoding_ = pdf_.makeIndirectObject(QPDFObjectHandle::parse(EncodingDictionary()));
      changed_.insert(encoding_.getObjGen());
    }
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    dict.replaceKey("/BaseFont", QPDFObjectHandle::newName(std::string("/") + BaseFontName(font)));
    dict.replaceKey("/Encoding", encoding_);
    fonts_[font] = pdf_.makeIndirectObject(dict);
    changed_.insert(fonts_[font].getObjGen());
    return fonts_[font];
  }

  QPDFObjectHandle FontResources(unsigned fontsUsed) {
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    for (int f = 0; f < kBaseFontCount; ++f) {
      if (fontsUsed & (1u << f)) fonts.replaceKey("/F" + std::to_string(f), Font(f));
    }
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    return resources;
  }

  void Changed(QPDFObjectHandle h) {
    if (h.isIndirect()) changed_.insert(h.getObjGen());
  }

  // Puts the values of the PDF's own form fields into them; returns the rest.
  std::map<std::string, std::string> FillFormFields(const std::map<std::string, std::string>& values) {
    QPDFAcroFormDocumentHelper acro(pdf_);
    if (!acro.hasAcroForm()) return values;
    std::map<std::string, QPDFFormFieldObjectHelper> byName;
    std::map<std::string, int> partialCount;
    std::vector<QPDFFormFieldObjectHelper> fields = acro.getFormFields();
    for (QPDFFormFieldObjectHelper& field : fields) ++partialCount[field.getPartialName()];
    for (QPDFFormFieldObjectHelper& field : fields) {
      byName.emplace(field.getFullyQualifiedName(), field);
      if (partialCount[field.getPartialName()] == 1) byName.emplace(field.getPartialName(), field);
    }
    std::map<std::string, std::string> rest;
    for (const auto& [name, value] : values) {
      auto it = byName.find(name);
      if (it == byName.end()) {
        rest.emplace(name, value);
        continue;
      }
      QPDFFormFieldObjectHelper& field = it->second;
      std::vector<QPDFAnnotationObjectHelper> widgets = acro.getAnnotationsForField(field);
      if (field.getFieldType() == "/Btn") {
        FillButton(field, widgets, value);
      } else {
        FillText(field, widgets, value);
      }
    }
    return rest;
  }

  void FillButton(QPDFFormFieldObjectHelper& field, std::vector<QPDFAnnotationObjectHelper>& widgets,
                  const std::string& value) {
    std::string on;
    for (QPDFAnnotationObjectHelper& widget : widgets) {
      QPDFObjectHandle normal = widget.getAppearanceDictionary().getKey("/N");
      if (!normal.isDictionary()) continue;
      for (const std::string& state : normal.getKeys()) {
        if (state == "/Off") continue;
        if (on.empty() || state == "/" + value) on = state;
      }
    }
    if (on.empty()) on = "/Yes";
    QPDFObjectHandle fieldObject = field.getObjectHandle();
    fieldObject.replaceKey("/V", QPDFObjectHandle::newName(on));
    Changed(fieldObject);
    for (QPDFAnnotationObjectHelper& widget : widgets) {
      QPDFObjectHandle normal = widget.getAppearanceDictionary().getKey("/N");
      bool has = normal.isDictionary() && normal.hasKey(on);
      widget.getObjectHandle().replaceKey("/AS", QPDFObjectHandle::newName(has ? on : "/Off"));
      Changed(widget.getObjectHandle());
    }
  }

  // Sets the value and gives every widget an appearance drawn in the library's
  // fonts, so the Polish letters show in every viewer.
  void FillText(QPDFFormFieldObjectHelper& field, std::vector<QPDFAnnotationObjectHelper>& widgets,
                const std::string& value) {
    QPDFObjectHandle fieldObject = field.getObjectHandle();
    fieldObject.replaceKey("/V", QPDFObjectHandle::newUnicodeString(value));
    Changed(fieldObject);
    double size = DefaultAppearanceSize(field.getDefaultAppearance());
    int quadding = field.getQuadding();
    for (QPDFAnnotationObjectHelper& widget : widgets) {
      QPDFObjectHandle::Rectangle r = widget.getRect();
      double w = r.urx - r.llx, h = r.ury - r.lly;
      double fontSize = size > 0 ? size : std::min(12.0, h * 0.7);
      PdfPage page(1024);
      page.BeginText();
      page.SelectFont(true, false, false, fontSize);
      page.ShowFieldText(2, (h - fontSize * 0.7) / 2, w - 4, value,
                         quadding == 1 ? 2 : quadding == 2 ? 1 : 0);
      page.EndText();
      QPDFObjectHandle dict = FontResources(page.FontsUsed());
      QPDFObjectHandle xobject = QPDFObjectHandle::newDictionary();
      xobject.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      xobject.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
      xobject.replaceKey("/BBox", QPDFObjectHandle::newFromRectangle({0, 0, w, h}));
      xobject.replaceKey("/Resources", dict);
      QPDFObjectHandle appearance = NewStream("/Tx BMC\nq\n" + page.Content() + "Q\nEMC\n", xobject);
      QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
      ap.replaceKey("/N", appearance);
      widget.getObjectHandle().replaceKey("/AP", ap);
      Changed(widget.getObjectHandle());
    }
  }

  // Draws the values of each form page over the PDF page of that number, as a form
  // XObject of its own drawn after the page's content.
  void DrawOverPages(const FormFile& form, const std::map<std::string, std::string>& values) {
    if (values.empty()) return;
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf_).getAllPages();
    for (const CFieldPage& formPage : form.pages.Items()) {
      if (formPage.number < 1 || formPage.number > pages.size()) continue;
      QPDFPageObjectHelper& pdfPage = pages[formPage.number - 1];
      QPDFObjectHandle::Rectangle box = pdfPage.getMediaBox().getArrayAsRectangle();
      PdfPage content;
      if (!DrawFormPage(content, form, formPage, values, box.llx, box.ury)) continue;

      QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
      dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
      dict.replaceKey("/BBox", QPDFObjectHandle::newFromRectangle(box));
      dict.replaceKey("/Resources", FontResources(content.FontsUsed()));
      QPDFObjectHandle overlay = NewStream(content.Content(), dict);

      QPDFObjectHandle page = pdfPage.getObjectHandle();
      QPDFObjectHandle resources = pdfPage.getAttribute("/Resources", true);
      if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Resources", resources);
      }
      Changed(resources);
      QPDFObjectHandle xobjects = resources.getKey("/XObject");
      if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
      }
      Changed(xobjects);
      std::string name = "/KalderValues";
      for (int i = 1; xobjects.hasKey(name); ++i) name = "/KalderValues" + std::to_string(i);
      xobjects.replaceKey(name, overlay);

      // The page's own content keeps its graphics state to itself.
      QPDFObjectHandle contents = QPDFObjectHandle::newArray();
      contents.appendItem(NewStream("q\n", QPDFObjectHandle::newDictionary()));
      QPDFObjectHandle old = page.getKey("/Contents");
      if (old.isArray()) {
        for (int i = 0; i < old.getArrayNItems(); ++i) contents.appendItem(old.getArrayItem(i));
      } else if (old.isStream()) {
        contents.appendItem(old);
      }
      contents.appendItem(NewStream("\nQ\nq " + name + " Do Q\n", QPDFObjectHandle::newDictionary()));
      page.replaceKey("/Contents", contents);
      Changed(page);
    }
  }

  void Lighten(int backlite) {
    std::string factor = backlite >= 100 ? "90" : Format("1.%02d", backlite);
    QPDFObjectHandle calibrated = QPDFObjectHandle::parse(
        "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Matrix [" + factor + " 0 0 0 " + factor + " 0 0 0 " +
        factor + "] >>]");
    for (QPDFObjectHandle& object : pdf_.getAllObjects()) {
      if (IsIccBasedRgb(object)) {
        pdf_.replaceObject(object.getObjGen(), calibrated.shallowCopy());
        changed_.insert(object.getObjGen());
      } else if (ReplaceIccBased(object.isStream() ? object.getDict() : object, calibrated)) {
        changed_.insert(object.getObjGen());
      }
    }
  }

  void SetAuthor(const std::string& author) {
    QPDFObjectHandle trailer = pdf_.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
      info = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
      trailer.replaceKey("/Info", info);
    }
    info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author));
    Changed(info);
  }

  std::string Rewrite(bool protect) {
    QPDFWriter writer(pdf_);
    writer.setOutputMemory();
    if (protect) {
      writer.setR6EncryptionParameters(options_.userPassword.c_str(), options_.ownerPassword.c_str(),
                                       true, true, true, true, true, true, qpdf_r3p_full, true);
    }
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  }

  // The source's last cross-reference section: its offset, and whether it is a
  // stream (then the update's section is one too).
  void LastXref(long& offset, bool& isStream) const {
    std::size_t at = source_.rfind("startxref");
    if (at == std::string::npos) throw std::runtime_error("startxref");
    offset = std::strtol(source_.c_str() + at + 9, nullptr, 10);
    if (offset < 0 || static_cast<std::size_t>(offset) >= source_.size()) throw std::runtime_error("startxref");
    isStream = source_.compare(static_cast<std::size_t>(offset), 4, "xref") != 0;
  }

  std::string IncrementalUpdate() {
    if (changed_.empty()) return source_;
    long previous = 0;
    bool xrefStream = false;
    LastXref(previous, xrefStream);
    std::string out = source_;
    if (out.back() != '\n' && out.back() != '\r') out += '\n';

    std::map<int, std::pair<long, int>> entries;  // object -> offset, generation
    int size = pdf_.getTrailer().getKey("/Size").isInteger()
                   ? static_cast<int>(pdf_.getTrailer().getKey("/Size").getIntValue())
                   : 0;
    for (const QPDFObjGen& og : changed_) {
      QPDFObjectHandle object = pdf_.getObject(og);
      entries[og.getObj()] = {static_cast<long>(out.size()), og.getGen()};
      size = std::max(size, og.getObj() + 1);
      out += std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n";
      if (object.isStream()) {
        std::shared_ptr<Buffer> data = object.getRawStreamData();
        QPDFObjectHandle dict = object.getDict().shallowCopy();
        dict.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(data->getSize())));
        out += dict.unparseResolved() + "\nstream\n";
        out.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        out += "\nendstream";
      } else {
        out += object.unparseResolved();
      }
      out += "\nendobj\n";
    }

    QPDFObjectHandle trailer = pdf_.getTrailer();
    std::string common = " /Root " + trailer.getKey("/Root").unparse();
    if (trailer.hasKey("/Info")) common += " /Info " + trailer.getKey("/Info").unparse();
    QPDFObjectHandle id = trailer.getKey("/ID");
    if (id.isArray() && id.getArrayNItems() == 2) {
      unsigned char digest[16];
      Md5(out.data(), out.size(), digest);
      std::string second(reinterpret_cast<const char*>(digest), 16);
      common += " /ID [" + id.getArrayItem(0).unparse() + " " + QPDFObjectHandle::newString(second).unparse() + "]";
    }
    common += " /Prev " + std::to_string(previous);

    long xrefOffset = static_cast<long>(out.size());
    if (xrefStream) {
      int self = size++;
      entries[self] = {xrefOffset, 0};
      std::string index, data;
      for (auto it = entries.begin(); it != entries.end();) {
        int first = it->first, count = 0;
        for (; it != entries.end() && it->first == first + count; ++it, ++count) {
          data += '\x01';
          for (int shift = 24; shift >= 0; shift -= 8) data += static_cast<char>((it->second.first >> shift) & 0xFF);
          data += static_cast<char>((it->second.second >> 8) & 0xFF);
          data += static_cast<char>(it->second.second & 0xFF);
        }
        index += " " + std::to_string(first) + " " + std::to_string(count);
      }
      out += std::to_string(self) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(size) +
             " /W [1 4 2] /Index [" + index.substr(1) + "]" + common + " /Length " +
             std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
    } else {
      out += "xref\n";
      for (auto it = entries.begin(); it != entries.end();) {
        int first = it->first;
        std::string lines;
        int count = 0;
        for (; it != entries.end() && it->first == first + count; ++it, ++count) {
          char line[24];
          std::snprintf(line, sizeof line, "%010ld %05d n \n", it->second.first, it->second.second);
          lines += line;
        }
        out += std::to_string(first) + " " + std::to_string(count) + "\n" + lines;
      }
      out += "trailer\n<< /Size " + std::to_string(size) + common + " >>\n";
    }
    out += "startxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    return out;
  }

  const std::string& source_;
  PdfFormFillOptions options_;
  QPDF pdf_;
  std::set<QPDFObjGen> changed_;
  QPDFObjectHandle fonts_[kBaseFontCount];
  QPDFObjectHandle encoding_;
};

}  // namespace

std::string FillPdfForm(const std::string& source, const FormFile& form,
                        const std::map<std::string, std::string>& values,
                        const PdfFormFillOptions& options) {
  FormFiller filler(source, options);
  return filler.Fill(form, values);
}

}  // namespace quorin
