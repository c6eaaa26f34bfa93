// Media for the converter tests, made once per test program with the ffmpeg
// program in a temporary folder, and the helpers that run and inspect it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace step2test {

// Runs a program (no shell) with its output discarded or captured.
// Returns the exit status, -1 when it could not run.
int runProgram(const std::vector<std::string> &argv, std::string *stdoutText = nullptr);

// The folder of this test program's media and outputs.
const std::string &mediaDir();
// Path of a generated clip, by name ("dvd.mpg", "clip.avi", ...).
std::string media(const std::string &name);
// A fresh output path in the media folder (the file does not exist).
std::string outputPath(const std::string &name);

struct Probe {
    bool ok = false;
    std::string videoCodec;
    int width = 0;
    int height = 0;
    std::string frameRate; // "10/1"
    std::string audioCodec;
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;
    std::string brand; // MP4 family: the file's major brand ("isom", "3gp4", ...)
};

// What ffprobe reads in a file.
Probe probe(const std::string &path);

// The first video frame of a file, decoded by the ffmpeg program as RGB24.
std::vector<uint8_t> firstFrameRgb(const std::string &path);

int64_t fileSize(const std::string &path);
void writeFile(const std::string &path, const std::string &bytes);

// Names of the files beside `path` whose names begin with its own name and a
// dot: what a run may have left next to its output.
std::vector<std::string> leftoversOf(const std::string &path);

// `text` as a test's name: letters and digits kept, anything else '_'.
std::string testName(std::string text);

// Runs `body` with this process's stderr going to a file; returns what was
// written there.
std::string captureStderr(const std::function<void()> &body);

} // namespace step2test
