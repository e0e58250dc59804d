#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kalder::testing {

// A fake web service for tests: an HTTPS server on 127.0.0.1 at a free port,
// with a throwaway authority and server certificate (for 127.0.0.1 and
// localhost) made when it starts. Point the client's trust at caFile(). Each
// connection carries one request; the handler's answer closes it.
class LocalHttpsServer {
 public:
  struct Request {
    std::string method;
    std::string target;  // path and query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string Header(const std::string& name) const;
  };
  struct Response {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Wait this long after reading the request before answering. A client
    // that closes the connection meanwhile ends the wait unanswered, so the
    // server is free again for the next connection at once.
    int delayMs = 0;
    // A server that has done the request and then fails to answer it (after
    // the wait): closes the connection without a word, as a network that
    // lost the answer does, or announces the whole body and
    // sends only its first half before closing.
    enum class Fault { None, Drop, CutBody };
    Fault fault = Fault::None;
  };
  using Handler = std::function<Response(const Request&)>;

  explicit LocalHttpsServer(Handler handler);
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:<port>"
  std::string hostPort() const;
  // "https://127.0.0.1:<port>"
  std::string baseUrl() const;
  // PEM file of the authority that signed the server's certificate.
  const std::string& caFile() const { return caFile_; }
  // PEM file of a different authority, which does not vouch for this server.
  const std::string& foreignCaFile() const { return foreignCaFile_; }
  // Requests received so far.
  std::vector<Request> requests() const;

 private:
  struct Tls;
  void Serve();
  void HandleConnection(int fd);

  Handler handler_;
  std::unique_ptr<Tls> tls_;
  std::string folder_;
  std::string caFile_;
  std::string foreignCaFile_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace kalder::testing
