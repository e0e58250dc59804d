#include "jpk/import/pullreader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// One element's text larger than this is no JPK: the read fails.
constexpr std::size_t kMaxText = 1024 * 1024;

JpkPullReader* Self(void* ctx) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  return static_cast<JpkPullReader*>(ctxt->_private);
}

std::string Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

void StartNs(void* ctx, const xmlChar* local, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
             int nbAttrs, int, const xmlChar** attrs) {
  JpkPullReader::Item item;
  item.event = JpkPullReader::Event::kStart;
  item.local = Str(local);
  item.ns = Str(uri);
  for (int i = 0; i < nbAttrs; ++i) {
    const xmlChar** a = attrs + 5 * i;
    item.attrs.emplace_back(Str(a[0]), std::string(reinterpret_cast<const char*>(a[3]),
                                                     static_cast<std::size_t>(a[4] - a[3])));
  }
  Self(ctx)->OnStart(std::move(item));
}

void EndNs(void* ctx, const xmlChar* local, const xmlChar*, const xmlChar* uri) {
  Self(ctx)->OnEnd(reinterpret_cast<const char*>(local), reinterpret_cast<const char*>(uri));
}

void Chars(void* ctx, const xmlChar* ch, int len) {
  Self(ctx)->OnText(reinterpret_cast<const char*>(ch), len);
}

// Any entity or document type declaration ends the read: nothing is ever
// expanded or loaded.
void Refuse(void* ctx) {
  Self(ctx)->Refuse();
  xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}
void EntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  Refuse(ctx);
}
void UnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  Refuse(ctx);
}
void InternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { Refuse(ctx); }
void ExternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { Refuse(ctx); }
xmlEntityPtr GetEntity(void* ctx, const xmlChar*) {
  Refuse(ctx);
  return nullptr;
}
void Reference(void* ctx, const xmlChar*) { Refuse(ctx); }
// Parser messages are dropped: they would quote the document.
void Silent(void*, const xmlError*) {}

}  // namespace

JpkPullReader::JpkPullReader() = default;

JpkPullReader::~JpkPullReader() {
  if (ctxt_) xmlFreeParserCtxt(ctxt_);
  if (file_) std::fclose(file_);
}

bool JpkPullReader::OpenFile(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

void JpkPullReader::OpenMemory(std::string_view bytes) {
  fromMemory_ = true;
  memory_ = bytes;
}

std::string JpkPullReader::Attribute(std::string_view local) const {
  for (const auto& [name, value] : cur_.attrs)
    if (name == local) return value;
  return {};
}

void JpkPullReader::OnStart(Item item) {
  item.depth = ++depth_;
  texts_.emplace_back();
  queue_.push_back(std::move(item));
}

void JpkPullReader::OnEnd(const char* local, const char* ns) {
  Item item;
  item.event = Event::kEnd;
  item.local = local ? local : "";
  item.ns = ns ? ns : "";
  item.depth = depth_--;
  if (!texts_.empty()) {
    item.text = std::move(texts_.back());
    texts_.pop_back();
  }
  if (depth_ == 0) rootDone_ = true;
  queue_.push_back(std::move(item));
}

void JpkPullReader::OnText(const char* chars, int len) {
  if (texts_.empty()) return;
  std::string& t = texts_.back();
  if (t.size() + static_cast<std::size_t>(len) > kMaxText) {
    refused_ = true;
    xmlStopParser(ctxt_);
    return;
  }
  t.append(chars, static_cast<std::size_t>(len));
}

bool JpkPullReader::Feed() {
  if (ended_) return false;
  char buf[kChunk];
  std::size_t n = 0;
  if (fromMemory_) {
    n = std::min(kChunk, memory_.size() - memoryPos_);
    std::memcpy(buf, memory_.data() + memoryPos_, n);
    memoryPos_ += n;
  } else if (file_) {
    n = std::fread(buf, 1, kChunk, file_);
  }
  const bool last = n < kChunk;
  if (!ctxt_) {
    static xmlSAXHandler sax = [] {
      xmlSAXHandler h;
      std::memset(&h, 0, sizeof h);
      h.initialized = XML_SAX2_MAGIC;
      h.startElementNs = StartNs;
      h.endElementNs = EndNs;
      h.characters = Chars;
      h.cdataBlock = Chars;
      h.entityDecl = EntityDecl;
      h.unparsedEntityDecl = UnparsedEntityDecl;
      h.internalSubset = InternalSubset;
      h.externalSubset = ExternalSubset;
      h.getEntity = GetEntity;
      h.getParameterEntity = GetEntity;
      h.reference = Reference;
      h.serror = reinterpret_cast<xmlStructuredErrorFunc>(Silent);
      return h;
    }();
    ctxt_ = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!ctxt_) {
      failed_ = true;
      return false;
    }
    ctxt_->_private = this;
    xmlCtxtUseOptions(ctxt_, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  }
  const int rc = xmlParseChunk(ctxt_, buf, static_cast<int>(n), last ? 1 : 0);
  if (rc != 0 || refused_ || !ctxt_->wellFormed) {
    failed_ = true;
    ended_ = true;
    return false;
  }
  if (last) ended_ = true;
  return true;
}

JpkPullReader::Event JpkPullReader::Next() {
  while (queue_.empty()) {
    if (failed_) return Event::kError;
    if (ended_) return rootDone_ ? Event::kEof : Event::kError;
    Feed();
  }
  if (failed_) return Event::kError;
  cur_ = std::move(queue_.front());
  queue_.pop_front();
  return cur_.event;
}
