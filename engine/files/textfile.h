#pragma once
// The programs read and write their files as DOS text files on every system, so that
// files stay interchangeable with the old programs and a printer gets the line ends it
// needs: reading turns CR LF into one line end and stops at a byte 26, writing turns every
// line feed into CR LF. Every file the engine touches goes through this room, each part in
// a file of its own; this header brings in the parts its callers use.
#include "engine/files/faults.h"
#include "engine/files/file_id.h"
#include "engine/files/lock.h"
#include "engine/files/mode.h"
#include "engine/files/paths.h"
#include "engine/files/reader.h"
#include "engine/files/replacement.h"
#include "engine/files/writer.h"
