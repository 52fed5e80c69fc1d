/*
 * Defines the shared sink pointer, already null before any global constructor runs.
 */
#include "engine/run/sink.h"

RunSink* run_sink = nullptr;
