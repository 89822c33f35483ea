// Paths of the system as the platform passes them around: UTF-8 strings,
// made into std::filesystem paths and back without going through the
// system's code page (a plain std::string would take it on Windows).
#pragma once
#include <filesystem>
#include <string>

inline std::filesystem::path HostPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string HostString(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
