// Fuzz target for URLs and the targets of redirections: the first line of
// the input is read as a URL as the "Open URL" dialog reads it, the second
// as a "Location: " value that a server sent for it. A URL that parses has
// a host, a path from "/" and a port the client can dial; a redirection
// that names no server of its own stays on the server, port and account
// that were asked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "fuzz_files.h"
#include "net/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  fuzz::InputReader input(data, size);
  const std::string text = input.Text('\n');
  const std::string location = input.Rest();

  std::vector<std::string> history = {"http://a/", "ftp://b/"};
  try {
    (void)AcceptOpenURL(history, text);
  } catch (const Exception&) {
    fuzz::Check(history.size() == 2);
  }

  TURLParts parts;
  if (!ParseURL(text, parts)) return 0;
  fuzz::Check(!parts.host.empty() && parts.path.starts_with("/"));
  fuzz::Check(!parts.port.empty() && parts.port.size() <= 5 && std::stoi(parts.port) <= 65535);

  const std::string target = ResolveRedirectURL(text, parts, location);
  if (location.find("://") != std::string::npos || location.starts_with("//")) return 0;
  TURLParts targetParts;
  fuzz::Check(ParseURL(target, targetParts));
  fuzz::Check(targetParts.scheme == parts.scheme && targetParts.host == parts.host &&
              targetParts.port == parts.port && targetParts.user == parts.user &&
              targetParts.password == parts.password);
  return 0;
}
