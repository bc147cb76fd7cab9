// SingleInstance: at most one notebook window per user.
//
// The first start takes an exclusive lock on "vantrel.lock" in the runtime
// folder and listens on the local socket "vantrel.socket" next to it. A second
// start finds the lock taken, sends "raise" through the socket so the first
// window comes to the front, and ends. The runtime folder is
// $XDG_RUNTIME_DIR/vantrel, or $VANTREL_HOME/run when VANTREL_HOME is set
// (so test runs never meet the user's window); it is created private (0700)
// and refused when it belongs to another user or is a symbolic link. When no
// safe folder exists the program runs without the check.
#pragma once

#include "ui/platform/files.h"

#include <string>

namespace vantrel {

class SingleInstance {
 public:
  enum class Role {
    Primary,    // this process owns the lock and listens for raise requests
    Secondary,  // another instance runs and has been asked to come forward
    Unchecked,  // no safe runtime folder: run without the check
  };

  SingleInstance() = default;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

  // Takes the lock in `folder` (empty: runtimeFolder()).
  Role acquire(const FilePath& folder = {}, std::string* whyNot = nullptr);
  // True when a second start asked this instance to come forward since the
  // last call. Never blocks.
  bool raiseRequested();

  static FilePath runtimeFolder();

 private:
  void release();

  int m_lockFd = -1;
  int m_listenFd = -1;
  FilePath m_socketPath;
};

}  // namespace vantrel
