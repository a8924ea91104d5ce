#ifndef KIV_TESTS_UDPCLIENT_H
#define KIV_TESTS_UDPCLIENT_H

#include <netinet/in.h>

#include <chrono>
#include <optional>
#include <string>

// The player's side in miniature: a UDP socket on 127.0.0.1 that sends
// NUL-terminated texts and receives with a deadline.
class UdpClient {
 public:
  struct Reply {
    std::string bytes;
    std::string address;  // sender's IPv4 address
    int port;             // sender's port
  };

  UdpClient();
  ~UdpClient();
  UdpClient(UdpClient const&) = delete;
  UdpClient& operator=(UdpClient const&) = delete;

  int port() const;
  bool sendText(std::string const& text, int port) const { return sendBytes(text + '\0', port); }
  bool sendBytes(std::string const& bytes, int port) const;
  std::optional<Reply> receive(std::chrono::milliseconds timeout) const;

 private:
  int fd_;
};

#endif
