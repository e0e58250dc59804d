/*
 * Puts a scripted set of JPK services in place through SetJpkServices and puts the previous set
 * back on destruction. The gates it hands out keep a reference to the fake, so they all draw from
 * one queue of answers and append to the same vectors. A test fills the queue, runs the code and
 * then reads what was recorded. Connecting takes nothing from the queue: it reports connectError,
 * empty for success.
 */
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "edeclarations/jpk/jpkgate.h"

// The JPK subsystem's gateways for tests: answers from a queue, every call
// recorded. Installed for the life of the object.
class FakeJpkGateway {
 public:
  struct Answer {
    std::string error;
    int status = 0;
    std::string description;
    std::string upo;
    std::string ref;  // of an upload
  };

  FakeJpkGateway() {
    JpkServices s;
    // The lambdas capture this and each gate refers back to it, so the fake must stay at its
    // address and outlive the gates it makes.
    s.makeGate = [this](JpkGateKind kind) {
      made.push_back(kind);
      return std::make_unique<Client>(*this, kind);
    };
    s.uploadParts = [this](platform::dao::CdbDatabase&, std::int32_t rowId,
                           std::vector<FilePart>& out) {
      partsAsked.push_back(rowId);
      // The row id is already recorded, so a failed read still shows in partsAsked.
      if (!partsReadable) return false;
      FilePart part;
      part.name = "czesc1.zip.aes";
      part.data = {1, 2, 3};
      out.push_back(part);
      return true;
    };
    s.openStoredV7 = [this](const JpkRowRef& row) { opened.push_back("V7:" + row.symbol); };
    s.openStoredOther = [this](const JpkRowRef& row) { opened.push_back("JPK:" + row.symbol); };
    s.storedFiles = [this](const JpkRowRef& row, bool save, std::vector<std::string>& texts) {
      opened.push_back((save ? "save:" : "show:") + row.symbol);
      texts.push_back("<JPK/>");
      return true;
    };
    old_ = SetJpkServices(std::move(s));
  }
  ~FakeJpkGateway() { SetJpkServices(std::move(old_)); }

  std::deque<Answer> answers;
  std::string connectError;
  bool partsReadable = true;
  std::vector<JpkGateKind> made;
  std::vector<std::string> queried;   // references asked about
  std::vector<std::string> uploaded;  // documents uploaded
  std::vector<std::int32_t> partsAsked;
  std::vector<std::string> opened;
  int connects = 0;

 private:
  class Client : public Gate {
   public:
    Client(FakeJpkGateway& owner, JpkGateKind kind) : owner_(owner), kind_(kind) {}
    std::string HostName() const override { return "jpk.test"; }
    std::string Connect() override {
      ++owner_.connects;
      return owner_.connectError;
    }
    std::string QueryStatus(std::string_view ref, int& status, std::string& description,
                            std::string& upo) override {
      owner_.queried.emplace_back(ref);
      const Answer a = Next();
      status = a.status;
      description = a.description;
      upo = a.upo;
      return a.error;
    }
    std::string UploadSigned(std::string_view document, const std::vector<FilePart>&,
                             std::string& ref, int& status, std::string& description,
                             std::string& upo) override {
      owner_.uploaded.emplace_back(document);
      const Answer a = Next();
      // Given a reference, the package's parts would go now.
      if (!a.ref.empty() && !KeepReference(a.ref)) {
        // The caller still learns the reference, but status, description and upo stay as passed
        // in, and the answer's own error gives way to kJpkReferenceNotKept.
        ref = a.ref;
        return kJpkReferenceNotKept;
      }
      ref = a.ref;
      status = a.status;
      description = a.description;
      upo = a.upo;
      return a.error;
    }

   private:
    Answer Next() {
      // Popping an empty deque is undefined, so a test that queued too few answers gets an error
      // text with status 0 instead.
      if (owner_.answers.empty()) return {"brak odpowiedzi", 0, "", "", ""};
      Answer a = owner_.answers.front();
      owner_.answers.pop_front();
      return a;
    }
    FakeJpkGateway& owner_;
    JpkGateKind kind_;
  };
  JpkServices old_;
};
