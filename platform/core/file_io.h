#pragma once
// Whole files in and out. Reading takes only a regular file (a FIFO would block, a device never
// end, a folder is no text) up to a size limit, so a bad path costs one line, never a hang or all
// the memory there is. Writing says whether every byte reached the file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace gs {

// Scenes, prefabs and resources: the largest shipped file is a few hundred KB.
inline constexpr std::size_t kMaxAssetFileBytes = std::size_t{16} << 20;
// Input scripts and recordings: hours of play recorded stay well below this.
inline constexpr std::size_t kMaxScriptFileBytes = std::size_t{256} << 20;

// Reads `path` whole into `out`. False with `why` ("not a regular file", "larger than 16 MB",
// or the system's reason) when it is not a regular file, is larger than `limit` or cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::size_t limit, std::string& out, std::string& why);

// Writes `bytes` to `path`, replacing it. False with the system's reason (a full disk, a file-size
// limit, a device that refuses) unless every byte was written and the file closed cleanly.
bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& why);

}  // namespace gs
