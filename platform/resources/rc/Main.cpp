// welcome-rc SCRIPT -o OUTPUT [-d DEPFILE] [-I DIR]...
// Compiles a resource script into a C++ source (OUTPUT.cpp, for our own loader) or, when
// OUTPUT ends in ".res", into a standard resource file (for a Windows program's linker). On
// any error it prints the message, writes nothing and exits with 1.
#include <cstdio>
#include <fstream>
#include <string>

#include "rc/Rc.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: welcome-rc SCRIPT -o OUTPUT.cpp|OUTPUT.res [-d DEPFILE] [-I DIR]...\n");
  return 2;
}

bool WriteAtomically(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script, output, depfile;
  rc::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "-o" || a == "-d" || a == "-I") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "-o") output = v;
      else if (a == "-d") depfile = v;
      else options.includeDirs.push_back(v);
    } else if (a.size() > 2 && a.compare(0, 2, "-I") == 0) {
      options.includeDirs.push_back(a.substr(2));
    } else if (!a.empty() && a[0] != '-' && script.empty()) {
      script = a;
    } else {
      return Usage();
    }
  }
  if (script.empty() || output.empty()) return Usage();
  try {
    rc::Output compiled = rc::CompileFile(script, options);
    bool res = output.size() > 4 && output.compare(output.size() - 4, 4, ".res") == 0;
    std::string source;
    if (res) {
      std::vector<uint8_t> bytes = rc::EmitResFile(compiled);
      source.assign(bytes.begin(), bytes.end());
    } else {
      source = rc::EmitSource(compiled, script);
    }
    if (!depfile.empty() && !WriteAtomically(depfile, rc::EmitDepfile(compiled, output))) {
      std::fprintf(stderr, "%s: error: cannot write %s\n", script.c_str(), depfile.c_str());
      return 1;
    }
    if (!WriteAtomically(output, source)) {
      std::fprintf(stderr, "%s: error: cannot write %s\n", script.c_str(), output.c_str());
      return 1;
    }
  } catch (const rc::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::remove(output.c_str());
    return 1;
  }
  return 0;
}
