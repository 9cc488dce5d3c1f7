#pragma once
// The connectivity check's echo in a browser, which cannot send ICMP: the echo
// counts as answered while the browser says it is online (navigator.onLine),
// whatever the address.
#include "platform/services.h"

namespace velora::web {

class BrowserPing final : public Ping {
public:
  void start(const std::string&) override { started_ = true; }
  bool done() const override;

private:
  bool started_ = false;
};

} // namespace velora::web
