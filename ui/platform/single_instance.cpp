/*
 * Keeps one copy of the program per runtime folder. acquire takes an exclusive flock on a lock
 * file in a private folder, and the holder listens on a local socket beside it. A later start that
 * cannot get the lock connects to that socket, sends "raise" and reports itself Secondary, while
 * the first copy polls raiseRequested to notice. acquire calls release first, so it can be run
 * again.
 */
#include "ui/platform/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantrel {
namespace {

constexpr char kLockName[] = "vantrel.lock";
constexpr char kSocketName[] = "vantrel.socket";
constexpr char kRaiseMessage[] = "raise";

// Creates `folder` private to the user, or accepts it when it already is a
// real folder of the user's that others cannot write to.
bool makePrivateFolder(const FilePath& folder, std::string* whyNot) {
  std::string path = folder.string();
  std::error_code ec;
  std::filesystem::create_directories(folder.parent_path(), ec);
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    if (whyNot) *whyNot = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st{};
  // lstat does not follow links, so a symlink in the folder's place fails S_ISDIR; the mask 0022
  // covers group and other write bits.
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 0022) != 0) {
    if (whyNot) *whyNot = path + " is not a private folder of this user";
    return false;
  }
  return true;
}

bool fillAddress(const FilePath& socketPath, sockaddr_un& address) {
  std::string path = socketPath.string();
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminating zero, so a path of sizeof sun_path bytes or
  // more is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

FilePath SingleInstance::runtimeFolder() {
  if (const char* home = std::getenv("VANTREL_HOME"); home && *home) {
    return FilePath(home) / "run";
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    return FilePath(runtime) / "vantrel";
  }
  return FilePath("/tmp") / ("vantrel-" + std::to_string(getuid()));
}

SingleInstance::~SingleInstance() { release(); }

void SingleInstance::release() {
  if (m_listenFd >= 0) {
    close(m_listenFd);
    m_listenFd = -1;
    // Only the primary, which bound the socket, removes its file.
    unlink(m_socketPath.c_str());
  }
  if (m_lockFd >= 0) {
    close(m_lockFd);  // closing drops the lock
    m_lockFd = -1;
  }
}

SingleInstance::Role SingleInstance::acquire(const FilePath& folder, std::string* whyNot) {
  release();
  FilePath dir = folder.empty() ? runtimeFolder() : folder;
  if (!makePrivateFolder(dir, whyNot)) return Role::Unchecked;
  FilePath lockPath = dir / kLockName;
  m_socketPath = dir / kSocketName;
  sockaddr_un address{};
  if (!fillAddress(m_socketPath, address)) {
    if (whyNot) *whyNot = "runtime folder path too long for a local socket";
    return Role::Unchecked;
  }

  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (whyNot) *whyNot = "cannot open " + lockPath.string() + ": " + std::strerror(errno);
    return Role::Unchecked;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting; the lock goes away when its
  // descriptor is closed or its process ends.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    // Another instance holds the lock: ask it to come forward.
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s >= 0) {
      if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE; the send result does not
        // matter, since Secondary is returned either way.
        ssize_t ignored = send(s, kRaiseMessage, sizeof kRaiseMessage - 1, MSG_NOSIGNAL);
        (void)ignored;
      }
      close(s);
    }
    return Role::Secondary;
  }
  m_lockFd = fd;

  // The lock is ours, so a socket file left there belongs to a run that ended
  // without cleaning up.
  unlink(m_socketPath.c_str());
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // If the socket cannot be set up, the role is still Primary with m_listenFd at -1, so
  // raiseRequested always returns false.
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(s, 4) == 0) {
    m_listenFd = s;
  } else if (s >= 0) {
    close(s);
  }
  return Role::Primary;
}

bool SingleInstance::raiseRequested() {
  if (m_listenFd < 0) return false;
  bool raise = false;
  while (true) {
    // The listening socket is nonblocking, so accept4 fails once pending connections are drained,
    // and the loop ends.
    int c = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) break;
    // The sender writes its few bytes before closing; wait for them briefly.
    timeval timeout{0, 200000};
    setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[16] = {};
    // One byte is kept free so buffer stays zero-terminated; any message beginning with "raise"
    // counts.
    ssize_t n = recv(c, buffer, sizeof buffer - 1, 0);
    if (n >= ssize_t(sizeof kRaiseMessage - 1) &&
        std::memcmp(buffer, kRaiseMessage, sizeof kRaiseMessage - 1) == 0) {
      raise = true;
    }
    close(c);
  }
  return raise;
}

}  // namespace vantrel
