// A PulseAudio sound server of its own for tests and benchmarks: started as
// a normal process with a private runtime folder and socket, one null sink
// (sound goes nowhere, at the pace of a real device), and stopped again
// when this object goes. The sink never rewinds what it has queued (to play
// new sound sooner), so that its monitor shows every sample as it plays.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

namespace vx::e2e {

class PulseServer {
 public:
  PulseServer();
  ~PulseServer();
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // Whether the server runs and takes clients (false where pulseaudio is
  // not installed).
  bool running() const { return running_; }
  // The environment that points a program at this server.
  std::map<std::string, std::string> clientEnvironment() const;

 private:
  std::string dir_;
  std::string socket_;
  pid_t pid_ = -1;
  bool running_ = false;
};

}  // namespace vx::e2e
