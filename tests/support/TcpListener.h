#ifndef KIV_TESTS_TCPLISTENER_H
#define KIV_TESTS_TCPLISTENER_H

#include <atomic>
#include <string>
#include <thread>

// A TCP port on 127.0.0.1 where nothing should connect. A thread takes every
// connection and closes it at once (a client waiting for an answer gets none
// and gives up); connections() counts them, those still waiting in the
// queue included.
//
//   TcpListener listener;
//   read a file that names "http://127.0.0.1:" + std::to_string(listener.port()) + "/a.dtd";
//   EXPECT_EQ(listener.connections(), 0);
class TcpListener {
 public:
  TcpListener();  // throws std::runtime_error when no port can be opened
  ~TcpListener();
  TcpListener(TcpListener const&) = delete;
  TcpListener& operator=(TcpListener const&) = delete;

  int port() const { return port_; }
  // "<scheme>://127.0.0.1:<port><path>" (path starts with '/').
  std::string url(std::string const& path, std::string const& scheme = "http") const;
  // Connections so far, after taking those the kernel has already completed.
  int connections();

 private:
  int acceptWaiting();
  void serve();

  int fd_;
  int port_;
  std::atomic<int> count_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

#endif
