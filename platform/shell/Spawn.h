// Inside the shell room: starting programs without a shell, and the paths they are given.
#pragma once

#include <string>
#include <vector>

namespace shell {

// A path of ours with '\' and '/' both read as separators: every '\' becomes '/'.
std::string NativePath(const char* path);
// `path` made absolute against `base` (itself absolute), with "." and empty parts dropped.
std::string Absolute(const std::string& path, const std::string& base);
std::string CurrentDirectory();

// The parameters of a program split into arguments: blanks and tabs separate them, double
// quotes group blanks into one argument, \" is a quote. An empty text gives no argument.
std::vector<std::string> SplitParameters(const char* parameters);

// The first executable regular file named `name` in the directories of PATH; empty if none.
std::string FindOnPath(const std::string& name);

// Starts `program` with argv = {argv0, args...} in `directory`, with no shell in between.
// Returns 0 with the child recorded for reaping (its id in *started when asked), or the errno
// of the failure.
int Spawn(const std::string& program, const std::string& argv0, const std::vector<std::string>& args,
          const std::string& directory, int* started = nullptr);
// Waits up to waitMs for the child started by Spawn to end. Returns true when it ended, with
// its wait status in *status (and it is reaped); false while it still runs.
bool WaitChild(int pid, int waitMs, int* status);
// Reaps the children that have ended; with waitMs > 0 waits up to that long for all of them.
// Returns how many are still running.
int ReapChildren(int waitMs);

}  // namespace shell
