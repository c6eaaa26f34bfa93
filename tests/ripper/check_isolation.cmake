# Checks, from the build's own records, that the window's side holds nothing of the DVD reading
# library: no object of its targets was compiled from a file that includes a libdvdread header
# (the compiler's dependency files list every header read), and the program does not link the
# extraction core. The disc helper is checked the other way round, so that a check that cannot
# see anything fails instead of passing.
#   WINDOW_DIRS  object folders of the window's targets, separated by "|"
#   HELPER_DIR   object folder of the disc helper
#   PROGRAM_DIR  object folder of the program
string(REPLACE "|" ";" window_dirs "${WINDOW_DIRS}")
set(failures "")
foreach(dir ${window_dirs})
  file(GLOB_RECURSE deps "${dir}/*.o.d")
  if(NOT deps)
    string(APPEND failures "no dependency files in ${dir}\n")
  endif()
  foreach(dep ${deps})
    file(STRINGS "${dep}" hits REGEX "dvdread/")
    if(hits)
      string(APPEND failures "${dep} reads a libdvdread header\n")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE helper_deps "${HELPER_DIR}/*.o.d")
set(helper_sees FALSE)
foreach(dep ${helper_deps})
  file(STRINGS "${dep}" hits REGEX "dvdread/")
  if(hits)
    set(helper_sees TRUE)
  endif()
endforeach()
if(NOT helper_sees)
  string(APPEND failures "the disc helper's dependency files show no libdvdread header: the check sees nothing\n")
endif()

if(NOT EXISTS "${PROGRAM_DIR}/link.txt" OR NOT EXISTS "${HELPER_DIR}/link.txt")
  string(APPEND failures "no link command recorded in ${PROGRAM_DIR} or ${HELPER_DIR}\n")
else()
  file(READ "${PROGRAM_DIR}/link.txt" program_link)
  file(READ "${HELPER_DIR}/link.txt" helper_link)
  if(program_link MATCHES "vt_ripper|dvdread")
    string(APPEND failures "the program links the extraction core or libdvdread\n")
  endif()
  if(NOT helper_link MATCHES "vt_ripper")
    string(APPEND failures "the disc helper's link command shows no extraction core: the check sees nothing\n")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
