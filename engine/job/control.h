#pragma once
#include <optional>
#include <string>
#include <string_view>

/// Decodes a printer control string as typed or stored ("\027E") into the bytes sent to
/// the printer: a backslash and the three characters after it give one byte, any other
/// character stands for itself. An empty text gives no string (std::nullopt).
std::optional<std::string> char_to_spec(std::string_view raw);

/// The raw text char_to_spec decodes back into bytes (which hold no zero byte): a control
/// byte (below 32) is written as its escape ("\009" for a tab), and so is a backslash
/// that would otherwise start one; every other byte stands for itself.
std::string spec_to_char(std::string_view bytes);

/// Tests: the next decoding finds no storage for its result, as on a full memory.
void fail_next_control_storage();
