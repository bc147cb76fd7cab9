#include "ui/platform/web_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace vantrel {
namespace {

// Started openers not yet reaped; collected on later calls so none is left
// as a zombie for long.
std::vector<pid_t>& openers() {
  static std::vector<pid_t> pids;
  return pids;
}

void reapOpeners() {
  std::vector<pid_t>& pids = openers();
  std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool isWebAddress(const std::string& url) {
  bool scheme = url.starts_with("https://") || url.starts_with("http://") ||
                url.starts_with("file:///");
  if (!scheme || url.size() > 2000) return false;
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7F) return false;  // no spaces or control characters
  }
  return true;
}

bool openWebPage(const std::string& url) {
  reapOpeners();
  if (!isWebAddress(url)) return false;
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  openers().push_back(pid);
  return true;
}

}  // namespace vantrel
