#pragma once
// A check of an IFO file against the sizes it declares, made before libdvdread parses it:
// libdvdread reads the tables that the file's header points to, and some of its ways out of a
// read that fails (a file cut short, a table that runs past its end) free memory twice.
#include <string>

#include <dvdread/dvd_reader.h>

namespace vt::ripper {

// What is wrong with the info file of a title set (0: VIDEO_TS.IFO) that libdvdread's ifoOpen
// would read, as a text for the user ("VIDEO_TS.IFO is cut short"); empty when it holds every
// table that its header declares.
std::string ifoProblem(dvd_reader_t* dvd, int titleSet);

}  // namespace vt::ripper
