// Build-time generator: permission manifests and the main window's capability to C++ source.
// Usage: permissions --capability <file> --output <file.cpp> <manifest.json>...
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "compile.hpp"

namespace {

// Reads the whole file as raw bytes. It returns false only when the file cannot be opened, and the
// path becomes the name used in messages.
bool read(const std::string& path, gen_permissions::input_file& into) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  into = {path, text.str()};
  return true;
}

// Exit status 2 means bad arguments, while 1 means a read, check or write failed.
int usage() {
  std::cerr << "usage: permissions --capability <file> --output <file.cpp> <manifest.json>...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string capability_path;
  std::string output_path;
  std::vector<std::string> manifest_paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag with no following value falls through to the usage branch. A repeated flag keeps its
    // last value.
    if ((arg == "--capability" || arg == "--output") && i + 1 < argc) {
      (arg == "--capability" ? capability_path : output_path) = argv[++i];
    } else if (arg.starts_with("--")) {
      return usage();
    } else {
      manifest_paths.push_back(arg);
    }
  }
  if (capability_path.empty() || output_path.empty() || manifest_paths.empty()) return usage();

  std::vector<gen_permissions::input_file> manifests(manifest_paths.size());
  for (std::size_t i = 0; i < manifest_paths.size(); ++i) {
    if (!read(manifest_paths[i], manifests[i])) {
      std::cerr << "permissions: cannot read " << manifest_paths[i] << "\n";
      return 1;
    }
  }
  gen_permissions::input_file capability;
  if (!read(capability_path, capability)) {
    std::cerr << "permissions: cannot read " << capability_path << "\n";
    return 1;
  }
  // The output file is opened only after a successful compile, so a failed check leaves any
  // existing output untouched.
  const gen_permissions::outcome result = gen_permissions::compile(manifests, capability);
  if (!result.ok) {
    std::cerr << "permissions: " << result.error << "\n";
    return 1;
  }
  std::ofstream out(output_path, std::ios::binary);
  out << gen_permissions::emit_cpp(result.value);
  // Flushing surfaces both a failed open and a failed write, because either leaves the stream in a
  // failed state.
  if (!out.flush()) {
    std::cerr << "permissions: cannot write " << output_path << "\n";
    return 1;
  }
  return 0;
}
