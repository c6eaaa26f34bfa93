#pragma once
// The one record of the conversion's state, shared by every part of the program for the whole
// run. Created empty with the process; Form_Load gives it its start values.
#include <QString>
#include <cstdint>

namespace vt {

// How the last run of the converter is to be finished.
enum class ConversionStep : int16_t {
    None = 0,             // no extraction came before it
    Extracted = 1,        // an extraction completed
    ConverterFailed = 2,  // the converter failed or could not start
};

struct ConversionState {
    QString DVDPath;              // source path the ripping control returned for the chosen title
    bool WholeMovie = false;      // True until a start or stop limit is chosen
    bool EncodeAfterRip = false;  // True: the end of step 1 starts step 2
    ConversionStep ConvertStep = ConversionStep::None;
    int16_t StartSeconds = 0;     // where the extraction starts in the title
    QString TempDrive;            // root of the temporary drive: "C:\", "D:\" or "Z:\"
    int16_t TitleIndex = 0;       // title number from DVDPath, counted from 0
    QString OutputFile;           // the file step 2 writes
    bool UseQscale = false;       // rate mode of the profile: quality scale or bitrate
    QString ContentType;          // "Home", "TV" or "Film"
    QString SourceType;           // "Harddisk", "CD" or "DVD"
    QString InputFile;            // the file step 2 encodes (and step 1 writes for a DVD)
    QString CDDrive;              // root of the first CD-ROM drive found

    // The intermediate file of a DVD conversion.
    QString TempFile() const { return TempDrive + QStringLiteral("temp.mpg"); }
};

}  // namespace vt
