#pragma once

#include <string>

#include "bank/tests/banktest.h"
#include "base/settings/machineini.h"
#include "platform/net/http.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"

// A BankDbTest with a fake rate service on 127.0.0.1: every rate host of
// Kalder.ini points at it and its authority is trusted. Requests go to route_,
// which the test sets.
class RateServiceTest : public BankDbTest {
 protected:
  using Request = kalder::testing::LocalHttpsServer::Request;
  using Response = kalder::testing::LocalHttpsServer::Response;

  RateServiceTest()
      : server_([this](const Request& r) { return route_(r); }),
        noProxy_("no_proxy", "127.0.0.1"),
        noProxyUpper_("NO_PROXY", "127.0.0.1") {
    for (const char* key : {"NbpApiHost", "NbpTablesHost", "EcbHost"})
      SetMachineIniString("main", key, server_.hostPort().c_str());
    previousCa_ = platform::net::SetTrustedCaFile(server_.caFile());
  }
  ~RateServiceTest() override { platform::net::SetTrustedCaFile(previousCa_); }

  // The request paths the service saw, in order.
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const auto& r : server_.requests()) targets.push_back(r.target);
    return targets;
  }

  kalder::testing::LocalHttpsServer::Handler route_ = [](const Request&) {
    Response out;
    out.status = 404;
    return out;
  };
  kalder::testing::LocalHttpsServer server_;

 private:
  kalder::testing::ScopedEnv noProxy_;
  kalder::testing::ScopedEnv noProxyUpper_;
  std::string previousCa_;
};
