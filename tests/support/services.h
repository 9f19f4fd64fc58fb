// The print scheduler and the sound server that the test run starts for the
// end-to-end tests (tests/e2e/services/with_services.sh, which ./test.sh
// runs the tests through), as the tests find them in their environment.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::e2e {

// The private CUPS scheduler: lp and lpstat reach it through CUPS_SERVER.
class PrintScheduler {
 public:
  // The scheduler of this test run, or nullopt with the reason in why.
  static std::optional<PrintScheduler> fromEnvironment(std::string& why);

  const std::string& socket() const { return socket_; }
  // Its default destination, and the folder where that printer's device
  // leaves the data of job N, as job-N.
  const std::string& printer() const { return printer_; }
  const std::string& jobsFolder() const { return jobsFolder_; }

  // The numbers of the jobs the scheduler has for a printer, as lpstat -W
  // names them: "all", "completed" or "not-completed".
  std::vector<int> jobs(const std::string& printer, const std::string& which = "all") const;
  // What the device of a printer whose jobs go to folder received as job id.
  static std::optional<std::string> jobData(const std::string& folder, int id);

  // Adds a printer whose device keeps its jobs in folder; false if the
  // scheduler refused.
  bool addPrinter(const std::string& name, const std::string& folder) const;
  void removePrinter(const std::string& name) const;

 private:
  std::string socket_, printer_, jobsFolder_;
};

// The private PulseAudio server, with a null sink whose monitor records
// what it plays. Only a program told to play to that sink (PULSE_SINK) is
// heard there; the others play to the server's default sink.
struct SoundServer {
  static std::optional<SoundServer> fromEnvironment(std::string& why);
  std::string server;   // PULSE_SERVER
  std::string sink;     // the recorded sink, for PULSE_SINK
  std::string monitor;  // the sink's monitor source
  pid_t pid = -1;       // the server's process
};

// A recording of the sound server's monitor (parec), 44100 Hz, mono, 16-bit,
// into a file, from its start until stop() or its end.
class Recording {
 public:
  static constexpr int kRate = 44100;
  // Starts parec and waits until the server records for it; started() tells
  // whether it does.
  Recording(const SoundServer& server, std::string file);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  bool started() const { return started_; }
  void stop();
  // The samples that have arrived so far.
  std::vector<int16_t> samples() const;
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  pid_t pid_ = -1;
  bool started_ = false;
};

}  // namespace vx::e2e
