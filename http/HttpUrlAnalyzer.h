// CHttpUrlAnalyzerT: splits a URL (with common::SplitUrl) into scheme, host,
// port, path, query and fragment as byte offsets and lengths into the URL
// text. A missing component has length 0 and starts where the component before
// it ends. The query counts its leading "?", the fragment its leading "#".
#pragma once

#include <cstdint>

#include "common/text/UrlParts.h"
#include "http/HttpClientException.h"

namespace Corvo {

template <typename HttpTool>
class CHttpUrlAnalyzerT {
 public:
  // Splits url; none or empty gives all zeros. The URL is UTF-8 in memory, so
  // no delimiter byte can be part of a multi-byte character.
  void Analyze(const char* url, uint32_t codePage = 0) {
    HttpTool::CheckAnsiCodePage(codePage, "CHttpUrlAnalyzerT::Analyze");
    *this = CHttpUrlAnalyzerT();
    if (url == nullptr || *url == '\0') return;
    // NOTE: user info before an '@' is stepped over and a bracketed IPv6
    // address is one host, as the request task splits URLs.
    const common::UrlParts parts = common::SplitUrl(url);
    schemeLength_ = Offset(parts.scheme.length);
    hostIndex_ = Offset(parts.host.start);
    hostLength_ = Offset(parts.host.length);
    portIndex_ = Offset(parts.port.start);
    portLength_ = Offset(parts.port.length);
    pathIndex_ = Offset(parts.path.start);
    pathLength_ = Offset(parts.path.length);
    queryIndex_ = Offset(parts.query.start);
    queryLength_ = Offset(parts.query.length);
    fragmentIndex_ = Offset(parts.fragment.start);
    fragmentLength_ = Offset(parts.fragment.length);
  }

  uint32_t GetSchemeIdx() const { return 0; }
  uint32_t GetSchemeLen() const { return schemeLength_; }
  uint32_t GetHostIdx() const { return hostIndex_; }
  uint32_t GetHostLen() const { return hostLength_; }
  uint32_t GetPortIdx() const { return portIndex_; }
  uint32_t GetPortLen() const { return portLength_; }
  uint32_t GetPathIdx() const { return pathIndex_; }
  uint32_t GetPathLen() const { return pathLength_; }
  uint32_t GetQueryIdx() const { return queryIndex_; }
  uint32_t GetQueryLen() const { return queryLength_; }
  uint32_t GetFragmentIdx() const { return fragmentIndex_; }
  uint32_t GetFragmentLen() const { return fragmentLength_; }

 private:
  static uint32_t Offset(size_t value) {
    if (value > 0xFFFFFFFFu) ThrowHttpError(HttpError::kOverflow);
    return static_cast<uint32_t>(value);
  }

  uint32_t schemeLength_ = 0;
  uint32_t hostIndex_ = 0;
  uint32_t hostLength_ = 0;
  uint32_t portIndex_ = 0;
  uint32_t portLength_ = 0;
  uint32_t pathIndex_ = 0;
  uint32_t pathLength_ = 0;
  uint32_t queryIndex_ = 0;
  uint32_t queryLength_ = 0;
  uint32_t fragmentIndex_ = 0;
  uint32_t fragmentLength_ = 0;
};

}  // namespace Corvo
