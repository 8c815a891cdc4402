#pragma once
// vexlo-save: shows and writes save files.
//   vexlo-save dump FILE    prints the JSON text held by the save file, exactly
//   vexlo-save write FILE   writes a save file holding the JSON text read from standard input

#include <iosfwd>
#include <string>
#include <vector>

namespace vexlo_save {

/// Runs the tool; returns the exit code (0 done, 1 a bad or unreadable file, 2 a bad command line).
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vexlo_save
