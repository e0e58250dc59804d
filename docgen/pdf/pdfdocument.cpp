#include "docgen/pdf/pdfdocument.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <new>

#include "base/msgbox/msgbox.h"
#include "docgen/crypto/md5.h"
#include "docgen/internal/hooks.h"
#include "docgen/pdf/pdffonts.h"
#include "docgen/pdf/pdfoutput.h"
#include "docgen/pdf/pdfsecurity.h"
#include "docgen/pdf/pdfsyntax.h"

namespace {

constexpr int kMaxObjects = 8191;
int g_objectLimit = kMaxObjects;

// Documents begun in this run, so that two of one second get different IDs.
unsigned long g_documentCount = 0;

// Number of colour components of a baseline or progressive JPEG, 0 when the data
// are no JPEG picture; adobe tells an Adobe marker (inverted CMYK).
int JpegComponents(const unsigned char* p, std::size_t n, bool& adobe) {
  adobe = false;
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return 0;
  std::size_t i = 2;
  while (i + 4 <= n) {
    if (p[i] != 0xFF) return 0;
    unsigned char marker = p[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    std::size_t len = static_cast<std::size_t>(p[i + 2]) << 8 | p[i + 3];
    if (marker == 0xEE && i + 9 <= n && std::string_view(reinterpret_cast<const char*>(p + i + 4), 5) == "Adobe") {
      adobe = true;
    }
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) return i + 9 < n ? p[i + 9] : 0;
    i += 2 + len;
  }
  return 0;
}

}  // namespace

class PdfDocument::Impl {
 public:
  enum class ObjectKind : unsigned char { Other, Content, Image };

  struct ObjectInfo {
    ObjectKind kind = ObjectKind::Other;
    unsigned fonts = 0;
    std::vector<int> images;
  };

  struct PageEntry {
    std::vector<std::uint16_t> streams;
    bool hasTitle = false;
    std::string title;
  };

  Impl(const std::string& author, const std::string& user, const std::string& owner, bool landscape)
      : author_(author),
        user_(user),
        owner_(owner),
        landscape_(landscape),
        encrypted_(!user.empty() || !owner.empty()) {}

  ~Impl() {
    if (zReady_) deflateEnd(&z_);
    if (file_) quorin::AbandonPdfOutput(out_);
  }

  bool Open(const std::string& name) {
    if (file_ || finished_) return false;
    std::optional<quorin::PdfOutput> out = quorin::OpenPdfOutput(name, encrypted_);
    if (!out) return false;
    out_ = *out;
    path_ = out->path;
    file_ = out->file;
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    MakeId();
    if (encrypted_) security_ = std::make_unique<quorin::StandardSecurity>(user_, owner_);
    Write(encrypted_ ? "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n" : "%PDF-1.2\n%\xE2\xE3\xCF\xD3\n");
    objects_.assign(1, ObjectInfo{});
    offsets_.assign(1, 0);
    return true;
  }

  std::uint16_t AddPage(const PdfBuffer& content) {
    if (!file_) return 0;
    try {
      int num = Allocate();
      objects_[num].kind = ObjectKind::Content;
      objects_[num].fonts = content.FontsUsed();
      objects_[num].images = content.ImagesUsed();
      // Each stream keeps its graphics state to itself, so streams drawn one after
      // the other on a page do not change one another's font, scale or gray.
      std::string plain;
      plain.reserve(content.Content().size() + 8);
      plain += "q\n";
      plain += content.Content();
      plain += "\nQ\n";
      Compress(plain);
      BeginObject(num);
      WriteStreamData("/Filter /FlateDecode", compressed_);
      return static_cast<std::uint16_t>(num);
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return 0;
    }
  }

  int AddJpegImage(const void* data, std::size_t length, int width, int height) {
    if (!file_) return 0;
    bool adobe = false;
    int components = JpegComponents(static_cast<const unsigned char*>(data), length, adobe);
    if (components != 1 && components != 3 && components != 4) return 0;
    if (width <= 0 || height <= 0) return 0;
    try {
      int num = Allocate();
      objects_[num].kind = ObjectKind::Image;
      std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                         " /Height " + std::to_string(height) + " /ColorSpace /" +
                         (components == 1 ? "DeviceGray" : components == 3 ? "DeviceRGB" : "DeviceCMYK") +
                         " /BitsPerComponent 8 /Filter /DCTDecode";
      if (components == 4 && adobe) dict += " /Decode [1 0 1 0 1 0 1 0]";
      std::string bytes(static_cast<const char*>(data), length);
      BeginObject(num);
      WriteStreamData(dict, bytes);
      return num;
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return 0;
    }
  }

  int AddOutline(const std::uint16_t* streams, int count, const char* title) {
    if (!file_ || count < 1 || count > kMaxStreamsPerPage || !streams) return 0;
    PageEntry page;
    for (int i = 0; i < count; ++i) {
      std::uint16_t s = streams[i];
      if (s == 0 || s >= objects_.size() || objects_[s].kind != ObjectKind::Content) return 0;
      page.streams.push_back(s);
    }
    if (title) {
      page.hasTitle = true;
      page.title = title;
    }
    try {
      pages_.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return 0;
    }
    return static_cast<int>(pages_.size());
  }

  bool Finish(bool twoColumn, bool duplex) {
    if (!file_) return false;
    if (pages_.empty() || outOfMemory_) {
      Abandon();
      quorin::ShowMessage(outOfMemory_ ? "Brak pamięci by dokończyć wydruk" : "Dokument jest pusty",
                          MB_OK);
      return false;
    }
    try {
      WriteRest(twoColumn, duplex);
    } catch (const std::bad_alloc&) {
      Abandon();
      quorin::ShowMessage("Brak pamięci by dokończyć wydruk", MB_OK);
      return false;
    }
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
      const int error = errno;
      Abandon();
      throw pdf::file_error(path_, error);
    }
    file_ = nullptr;
    quorin::FinishPdfOutput(out_);
    finished_ = true;
    quorin::ShowFinishedPdf(path_, encrypted_);
    return true;
  }

  const std::string& Path() const { return path_; }
  bool Encrypted() const { return encrypted_; }

 private:
  void Abandon() {
    quorin::AbandonPdfOutput(out_);
    file_ = nullptr;
  }

  int Allocate() {
    int num = static_cast<int>(offsets_.size());
    if (num > g_objectLimit) throw pdf::overflow();
    offsets_.push_back(0);
    objects_.emplace_back();
    return num;
  }

  void MakeId() {
    std::string seed = path_ + author_ + std::to_string(std::time(nullptr)) + "/" +
                       std::to_string(++g_documentCount) + "/" + std::to_string(::getpid());
    unsigned char digest[16];
    Md5(seed.data(), seed.size(), digest);
    id_.assign(reinterpret_cast<const char*>(digest), 16);
  }

  void Write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
      throw pdf::file_error(path_, errno ? errno : EIO);
    }
    offset_ += static_cast<long>(text.size());
  }

  void BeginObject(int num) {
    offsets_[num] = offset_;
    char head[32];
    int n = std::snprintf(head, sizeof head, "%d 0 obj\n", num);
    Write(std::string_view(head, static_cast<std::size_t>(n)));
  }

  void WriteObject(int num, std::string_view body) {
    BeginObject(num);
    Write(body);
    Write("\nendobj\n");
  }

  // The stream of an object begun with BeginObject; dict holds the entries
  // beside /Length.
  void WriteStreamData(std::string_view dict, std::string& data) {
    if (security_) security_->Encrypt(data);
    std::string head = "<< /Length " + std::to_string(data.size()) + " ";
    head += dict;
    head += " >>\nstream\n";
    Write(head);
    Write(data);
    Write("\nendstream\nendobj\n");
  }

  // One deflate stream, reset for each content stream: setting it up anew for
  // every page would cost more than compressing a small page.
  void Compress(const std::string& plain) {
    if (!zReady_) {
      if (deflateInit(&z_, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::bad_alloc();
      zReady_ = true;
    } else {
      deflateReset(&z_);
    }
    compressed_.resize(deflateBound(&z_, static_cast<uLong>(plain.size())));
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z_.avail_in = static_cast<uInt>(plain.size());
    z_.next_out = reinterpret_cast<Bytef*>(compressed_.data());
    z_.avail_out = static_cast<uInt>(compressed_.size());
    if (deflate(&z_, Z_FINISH) != Z_STREAM_END) throw std::bad_alloc();
    compressed_.resize(z_.total_out);
  }

  // A text string, encrypted when the document is.
  std::string TextString(std::string_view utf8) {
    std::string bytes = quorin::TextStringBytes(utf8);
    std::string out;
    if (security_) {
      security_->Encrypt(bytes);
      quorin::AppendHex(out, bytes);
    } else {
      quorin::AppendLiteral(out, bytes);
    }
    return out;
  }

  static std::string Ref(int num) { return std::to_string(num) + " 0 R"; }

  void WriteRest(bool twoColumn, bool duplex) {
    // Number every object first, so that an overflow leaves nothing half written.
    unsigned fontsUsed = 0;
    for (const PageEntry& page : pages_) {
      for (std::uint16_t s : page.streams) fontsUsed |= objects_[s].fonts;
    }
    int encoding = fontsUsed ? Allocate() : 0;
    int fontObjects[quorin::kBaseFontCount] = {};
    for (int f = 0; f < quorin::kBaseFontCount; ++f) {
      if (fontsUsed & (1u << f)) fontObjects[f] = Allocate();
    }
    std::map<std::string, int> resources;
    std::vector<int> pageResources;
    for (const PageEntry& page : pages_) {
      unsigned fonts = 0;
      std::vector<int> images;
      for (std::uint16_t s : page.streams) {
        fonts |= objects_[s].fonts;
        for (int i : objects_[s].images) {
          bool known = false;
          for (int k : images) known = known || k == i;
          if (!known) images.push_back(i);
        }
      }
      std::string dict = "<<";
      if (fonts) {
        dict += " /Font <<";
        for (int f = 0; f < quorin::kBaseFontCount; ++f) {
          if (fonts & (1u << f)) dict += " /F" + std::to_string(f) + " " + Ref(fontObjects[f]);
        }
        dict += " >>";
      }
      if (!images.empty()) {
        dict += " /XObject <<";
        for (int i : images) {
          if (i > 0 && static_cast<std::size_t>(i) < objects_.size() && objects_[i].kind == ObjectKind::Image) {
            dict += " /Im" + std::to_string(i) + " " + Ref(i);
          }
        }
        dict += " >>";
      }
      dict += " >>";
      auto it = resources.find(dict);
      if (it == resources.end()) it = resources.emplace(dict, Allocate()).first;
      pageResources.push_back(it->second);
    }
    int pagesRoot = Allocate();
    bool blankFirst = twoColumn && duplex;
    int blankPage = blankFirst ? Allocate() : 0;
    std::vector<int> pageObjects;
    for (std::size_t i = 0; i < pages_.size(); ++i) pageObjects.push_back(Allocate());
    std::vector<int> outlineItems(pages_.size(), 0);
    int outlineRoot = 0, outlineCount = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      if (!pages_[i].hasTitle) continue;
      if (!outlineRoot) outlineRoot = Allocate();
      outlineItems[i] = Allocate();
      ++outlineCount;
    }
    int info = Allocate();
    int encrypt = security_ ? Allocate() : 0;
    int catalog = Allocate();

    if (encoding) WriteObject(encoding, quorin::EncodingDictionary());
    for (int f = 0; f < quorin::kBaseFontCount; ++f) {
      if (fontObjects[f]) WriteObject(fontObjects[f], quorin::FontDictionary(f, encoding));
    }
    for (const auto& [dict, num] : resources) WriteObject(num, dict);

    std::string kids;
    int kidCount = 0;
    auto addKid = [&](int num) {
      kids += (kidCount % 10 == 0) ? "\n" : " ";
      kids += Ref(num);
      ++kidCount;
    };
    if (blankFirst) addKid(blankPage);
    for (int num : pageObjects) addKid(num);
    WriteObject(pagesRoot, "<< /Type /Pages /MediaBox [0 0 " +
                               std::string(landscape_ ? "842 595" : "595 842") + "] /Count " +
                               std::to_string(kidCount) + " /Kids [" + kids + "\n] >>");
    if (blankFirst) {
      WriteObject(blankPage, "<< /Type /Page /Parent " + Ref(pagesRoot) + " /Resources << >> >>");
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      std::string body = "<< /Type /Page /Parent " + Ref(pagesRoot) + " /Resources " +
                         Ref(pageResources[i]) + " /Contents ";
      const std::vector<std::uint16_t>& streams = pages_[i].streams;
      if (streams.size() == 1) {
        body += Ref(streams[0]);
      } else {
        body += "[";
        for (std::size_t k = 0; k < streams.size(); ++k) {
          if (k) body += ' ';
          body += Ref(streams[k]);
        }
        body += "]";
      }
      body += " >>";
      WriteObject(pageObjects[i], body);
    }
    if (outlineRoot) {
      int first = 0, last = 0;
      for (int num : outlineItems) {
        if (!num) continue;
        if (!first) first = num;
        last = num;
      }
      WriteObject(outlineRoot, "<< /Type /Outlines /First " + Ref(first) + " /Last " + Ref(last) +
                                   " /Count " + std::to_string(outlineCount) + " >>");
      int previous = 0;
      for (std::size_t i = 0; i < pages_.size(); ++i) {
        int num = outlineItems[i];
        if (!num) continue;
        int next = 0;
        for (std::size_t k = i + 1; k < pages_.size() && !next; ++k) next = outlineItems[k];
        std::string body = "<< /Title " + TextString(pages_[i].title) + " /Parent " + Ref(outlineRoot);
        if (previous) body += " /Prev " + Ref(previous);
        if (next) body += " /Next " + Ref(next);
        body += " /Dest [" + Ref(pageObjects[i]) + " /XYZ null null null] >>";
        WriteObject(num, body);
        previous = num;
      }
    }
    char date[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "D:%Y%m%d%H%M%S", &local);
    std::string infoBody = "<< /Producer " + TextString("Kalder");
    if (!author_.empty()) infoBody += " /Author " + TextString(author_);
    infoBody += " /CreationDate " + TextString(date) + " >>";
    WriteObject(info, infoBody);
    if (encrypt) WriteObject(encrypt, security_->Dictionary());
    std::string cat = "<< /Type /Catalog /Pages " + Ref(pagesRoot);
    if (outlineRoot) cat += " /Outlines " + Ref(outlineRoot) + " /PageMode /UseOutlines";
    if (twoColumn) cat += duplex ? " /PageLayout /TwoColumnRight" : " /PageLayout /TwoColumnLeft";
    if (twoColumn && duplex) cat += " /OpenAction [" + Ref(blankPage) + " /Fit]";
    if (security_) cat += " /Extensions << /ADBE << /BaseVersion /1.7 /ExtensionLevel 8 >> >>";
    cat += " >>";
    WriteObject(catalog, cat);

    long xref = offset_;
    std::string table = "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char entry[24];
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
      std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", offsets_[i]);
      table += entry;
    }
    std::string id;
    quorin::AppendHex(id, id_);
    table += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " + Ref(catalog) +
             " /Info " + Ref(info) + " /ID [" + id + id + "]";
    if (encrypt) table += " /Encrypt " + Ref(encrypt);
    table += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Write(table);
  }

  std::string author_;
  std::string user_;
  std::string owner_;
  bool landscape_;
  bool encrypted_;
  std::string path_;
  quorin::PdfOutput out_;
  std::FILE* file_ = nullptr;
  bool finished_ = false;
  bool outOfMemory_ = false;
  long offset_ = 0;
  std::string id_;
  std::unique_ptr<quorin::StandardSecurity> security_;
  std::vector<long> offsets_;
  std::vector<ObjectInfo> objects_;
  std::vector<PageEntry> pages_;
  std::string compressed_;
  z_stream z_{};
  bool zReady_ = false;
};

PdfDocument::PdfDocument(const std::string& author, const std::string& userPassword,
                         const std::string& ownerPassword, bool landscape)
    : impl_(std::make_unique<Impl>(author, userPassword, ownerPassword, landscape)) {}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::Open(const std::string& name) { return impl_->Open(name); }

std::uint16_t PdfDocument::AddPage(const PdfBuffer& content) { return impl_->AddPage(content); }

int PdfDocument::AddJpegImage(const void* data, std::size_t length, int width, int height) {
  return impl_->AddJpegImage(data, length, width, height);
}

int PdfDocument::AddOutline(const std::uint16_t* streams, int count, const char* title) {
  return impl_->AddOutline(streams, count, title);
}

bool PdfDocument::Finish(bool twoColumn, bool duplex) { return impl_->Finish(twoColumn, duplex); }

const std::string& PdfDocument::GetPath() const { return impl_->Path(); }

bool PdfDocument::IsEncrypted() const { return impl_->Encrypted(); }

int SetPdfObjectLimitForTests(int limit) {
  const int previous = g_objectLimit;
  g_objectLimit = limit > 0 && limit < kMaxObjects ? limit : kMaxObjects;
  return previous;
}
