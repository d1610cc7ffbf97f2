#pragma once
// Where the server finds its files when the command line does not say: beside the program in
// the installation folder.
#include <string>

namespace casino::server {

std::string ProgramDir();  // the folder of the running program, with a trailing "/"
bool Exists(const std::string& path);

}  // namespace casino::server
