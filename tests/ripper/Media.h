#pragma once
// DVD folders for the ripper's tests, authored with ffmpeg and dvdauthor on first use and
// shared by the test programs of this folder (built once per build tree).
#include <filesystem>
#include <string>
#include <vector>

namespace vt::test {

struct DvdMedia {
    std::filesystem::path ntsc;  // VTS 1: titles 1 (4 s, 2 chapters) and 2 (3 s); VTS 2: title 3 (6 s, 3 chapters, 2 audio streams)
    std::filesystem::path pal;   // VTS 1: title 1 (4 s, 2 chapters)
    std::filesystem::path clipA; // the source of title 1 of the NTSC disc
    std::filesystem::path ntscIso;  // the NTSC disc as a disc image
};

const DvdMedia& dvdMedia();

// Runs a program without a shell and returns what it wrote to standard output.
std::string runProgram(const std::vector<std::string>& argv, int* exitCode = nullptr);

// Writes a DVD image of a disc folder.
void makeIso(const std::filesystem::path& disc, const std::filesystem::path& iso);

std::string readFile(const std::filesystem::path& p);
// A fresh empty folder below the test temporary folder.
std::filesystem::path freshFolder(const std::string& name);
// A copy of a disc folder that a test may damage.
std::filesystem::path copyDisc(const std::filesystem::path& disc, const std::string& name);

struct TitleListing {
    int number = 0;
    double seconds = 0;
    int chapters = 0;
    int titleSet = 0;
    int titleInSet = 0;
};
// The titles as lsdvd lists them.
std::vector<TitleListing> lsdvdTitles(const std::filesystem::path& disc);

struct StreamTimes {
    double start = -1;
    double duration = -1;
};
// Start and duration of the video stream as ffprobe reports them.
StreamTimes videoTimes(const std::filesystem::path& file);
// The ids of the audio streams that ffprobe finds ("0x80", ...).
std::vector<std::string> audioStreamIds(const std::filesystem::path& file);

}  // namespace vt::test
