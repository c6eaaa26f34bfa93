/* The converter library: four C functions that convert one movie file into
 * a small phone video. Options are sent as text, as on the classic FFmpeg
 * command line; ExecConverter runs the conversion on the calling thread. */
#ifndef VANTORIA_STEP2_H
#define VANTORIA_STEP2_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define STEP2_EXPORT __attribute__((visibility("default")))
#else
#define STEP2_EXPORT
#endif

/* Progress callback. state 0: first call, total = input duration in seconds;
 * state 1: about once per output frame, current = position reached in seconds;
 * state 3: last call. Answer non-zero to go on, 0 to stop soon. */
typedef int32_t (*Step2Callback)(double total, double current, int32_t state);

/* The callback's states. */
enum Step2State { STEP2_STARTING = 0, STEP2_CONVERTING = 1, STEP2_FINISHED = 3 };

/* Drops every option set before. Returns 0. */
STEP2_EXPORT int32_t ClearConverter(void);

/* A flag ("-hq", "-y") or the output file. 0 = accepted, non-zero = rejected. */
STEP2_EXPORT int32_t SetOptionA(const char *option);

/* An option with its value ("-vcodec", "mpeg4"). 0 = accepted, non-zero = rejected. */
STEP2_EXPORT int32_t SetOptionValueA(const char *name, const char *value);

/* Runs the conversion. 0 = converted (or stopped through the callback with a
 * playable file of what was converted), non-zero = failed. */
STEP2_EXPORT int32_t ExecConverter(Step2Callback callback);

#ifdef __cplusplus
}
#endif

#endif
