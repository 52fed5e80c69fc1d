#pragma once
// The two ways a file is opened, as the old programs opened them on DOS.

namespace textfile {

/// Text mode translates line ends and knows the end-of-data byte; binary mode does not.
enum class Mode { text, binary };

}  // namespace textfile
