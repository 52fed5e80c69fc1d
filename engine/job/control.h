#pragma once
#include <optional>
#include <string>
#include <string_view>

/// Decodes a printer control string as typed or stored ("\027E") into the bytes sent to
/// the printer: a backslash and the three characters after it give one byte, any other
/// character stands for itself. An empty text gives no string (std::nullopt).
std::optional<std::string> char_to_spec(std::string_view raw);

/// Tests: the next decoding finds no storage for its result, as on a full memory.
void fail_next_control_storage();
