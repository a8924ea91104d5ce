#ifndef KIV_BEHAVIOR_XERCESPLATFORM_H
#define KIV_BEHAVIOR_XERCESPLATFORM_H

// Xerces-C set up for one read and shut down when the read ends, however it ends
// (the library counts the calls). A failed set-up is reported as the error line
// of `function` and thrown. The library is left without its network accessor.
class XercesPlatform {
public:
  explicit XercesPlatform(char const* function);
  ~XercesPlatform();
  XercesPlatform(XercesPlatform const&) = delete;
  XercesPlatform& operator=(XercesPlatform const&) = delete;
};

#endif
