#include "core/input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

Status openInputFile(const std::string& path, std::ifstream& in) {
    if (path.empty()) {
        return Status::failure("cannot open '': no file name given");
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        return Status::failure("cannot open '" + path + "': " + std::strerror(EISDIR));
    }
    in.open(path, std::ios::binary);
    if (!in) {
        return Status::failure("cannot open '" + path + "': " + std::strerror(errno));
    }
    return Status::success();
}
