// The programs of other makers that the coding-ratio tests write their
// honest picture files with and read them back with, as a reference:
// libtiff's tiffcp and tiff2rgba, ImageMagick's convert and libvips's vips
// (scripts/install-deps installs them). A program that is missing or fails
// fails the test, with what it said. And the reference's pixels, compared
// with those the picture tools load.
#pragma once

#include "korvo/gui/image/RGBAImage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace picturetest {

// A program with its arguments; what it writes goes to the log.
struct SProgramCall {
    std::vector<std::string> arguments;
    std::string logPath;
};

// Runs the calls, a few at a time; for each the failure, or none when it
// ran and answered 0.
inline std::vector<std::optional<std::string>> runPrograms(const std::vector<SProgramCall>& calls)
{
    const size_t atOnce = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::optional<std::string>> failures(calls.size());
    std::map<pid_t, size_t> running;
    const auto finishOne = [&] {
        int status = 0;
        const pid_t child = waitpid(-1, &status, 0);
        if (child < 0 && errno == ECHILD) {
            for (const auto& [lost, index] : running)
                failures[index] = calls[index].arguments[0] + " was lost";
            running.clear();
        }
        const auto found = running.find(child);
        if (found == running.end())
            return;
        const SProgramCall& call = calls[found->second];
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ifstream log(call.logPath);
            failures[found->second] =
                call.arguments[0] + " failed: " + std::string(std::istreambuf_iterator<char>(log), {});
        }
        running.erase(found);
    };
    for (size_t index = 0; index < calls.size(); ++index) {
        while (running.size() >= atOnce)
            finishOne();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, calls[index].logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (const std::string& argument : calls[index].arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0)
            running[child] = index;
        else
            failures[index] = calls[index].arguments[0] + " is missing (scripts/install-deps installs it)";
        posix_spawn_file_actions_destroy(&actions);
    }
    while (!running.empty())
        finishOne();
    return failures;
}

inline std::optional<std::string> runProgram(const std::vector<std::string>& arguments, const std::string& logPath)
{
    return runPrograms({{arguments, logPath}})[0];
}

// A picture as a reference decoder reads it: red, green, blue and alpha
// bytes, row after row from the top.
struct SReferencePicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// ImageMagick writing the file's first picture as such bytes. It answers 1
// for a warning, such as data past the codes it read: a picture of the
// whole size is what it read (readRgbaFile).
inline SProgramCall imageMagickRgbaCall(const std::string& path, const std::string& rgbaPath)
{
    return {{"convert", path + "[0]", "-depth", "8", "rgba:" + rgbaPath}, rgbaPath + ".log"};
}

// The picture of the size a reference wrote; none, with the failure in
// `failure`, when it did not write it whole.
inline std::optional<SReferencePicture> readRgbaFile(const std::string& rgbaPath, int32_t width, int32_t height,
                                                     std::string& failure)
{
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::error_code error;
    const uintmax_t written = std::filesystem::file_size(rgbaPath, error);
    SReferencePicture picture{width, height, std::vector<uint8_t>(size)};
    std::ifstream raw(rgbaPath, std::ios::binary);
    if (!error && written == size
        && raw.read(reinterpret_cast<char*>(picture.rgba.data()), static_cast<std::streamsize>(size)))
        return picture;
    std::ifstream log(rgbaPath + ".log");
    failure = "the reference wrote " + std::to_string(error ? 0 : written) + " bytes, not " + std::to_string(size)
        + ": " + std::string(std::istreambuf_iterator<char>(log), {});
    return std::nullopt;
}

// A picture of one colour of red, green and blue.
inline SReferencePicture pictureOfOneColour(int32_t width, int32_t height, const std::array<uint8_t, 3>& colour)
{
    const std::array<uint8_t, 4> pixel = {colour[0], colour[1], colour[2], 255};
    SReferencePicture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (size_t at = 0; at < picture.rgba.size(); at += 4)
        std::copy(pixel.begin(), pixel.end(), picture.rgba.begin() + static_cast<std::ptrdiff_t>(at));
    return picture;
}

// The pixels of a picture the tools loaded that differ from the
// reference's in red, green or blue.
inline int64_t pixelsDifferingFrom(korvo::gui::IImage& image, const SReferencePicture& reference)
{
    auto& rgba = dynamic_cast<korvo::gui::IRGBAImage&>(image);
    int64_t differing = 0;
    for (int32_t y = 0; y < reference.height; ++y) {
        // Blue, green, red, alpha.
        const uint8_t* got = rgba.getFirstRow() + int64_t{y} * rgba.getStride();
        const uint8_t* want = reference.rgba.data() + static_cast<size_t>(y) * reference.width * 4;
        for (int32_t x = 0; x < reference.width; ++x, got += 4, want += 4)
            differing += got[2] != want[0] || got[1] != want[1] || got[0] != want[2];
    }
    return differing;
}

}
