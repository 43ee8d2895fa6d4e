#pragma once
// What the fuzz targets that read through the real file functions share: a directory of their
// own for the process, and the fuzzer's bytes put into a file there.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace zelm::fuzz {

// The process's directory, made on first use and removed when the process ends.
inline const std::filesystem::path& FuzzDirectory() {
  struct Directory {
    Directory()
        : path(std::filesystem::temp_directory_path() /
               ("zelm-fuzz-" + std::to_string(static_cast<long>(getpid())))) {
      std::filesystem::create_directories(path);
    }
    ~Directory() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static const Directory dir;
  return dir.path;
}

// Writes the bytes to `name` in the directory; the file's path.
inline std::string PutFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (FuzzDirectory() / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace zelm::fuzz
