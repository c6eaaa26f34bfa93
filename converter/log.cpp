/*
 * Sends FFmpeg's log through routeMessage while a LogRoute lives, keeping only warnings and
 * errors, and writes the failure line of reportFailure; both write to stderr under the one mutex
 * from logMutex, so these two writers take turns.
 */
#include "log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace step2 {
namespace {

std::mutex &logMutex()
{
    static std::mutex m;
    return m;
}

void routeMessage(void *context, int level, const char *format, va_list args)
{
    // Larger levels are less severe (info, verbose, debug), so everything past a warning is
    // dropped before the lock is taken.
    if (level > AV_LOG_WARNING)
        return;
    std::lock_guard lock(logMutex());
    // A message may come in parts; only the first part of a line gets the
    // "[codec @ 0x...]" prefix.
    static int printPrefix = 1;
    char line[1024];
    av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
    std::fputs(line, stderr);
}

} // namespace

LogRoute::LogRoute() { av_log_set_callback(routeMessage); }

LogRoute::~LogRoute() { av_log_set_callback(av_log_default_callback); }

void reportFailure(const char *stageName, int error, const char *why)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (!why) {
        av_strerror(error, text, sizeof text);
        why = text;
    }
    std::lock_guard lock(logMutex());
    std::fprintf(stderr, "step2: conversion failed at %s: %s\n", stageName, why);
    std::fflush(stderr);
}

} // namespace step2
