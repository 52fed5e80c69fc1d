#pragma once
// expat, loaded when a template is first read rather than when the program starts: a job
// that names no sheet, nearly every one, starts as fast as it did without it.
#include <expat.h>

/// The expat functions the template reader calls.
struct ExpatLibrary {
  decltype(&XML_ParserCreate) ParserCreate;
  decltype(&XML_ParserFree) ParserFree;
  decltype(&XML_SetUserData) SetUserData;
  decltype(&XML_SetElementHandler) SetElementHandler;
  decltype(&XML_Parse) Parse;
  decltype(&XML_GetErrorCode) GetErrorCode;
  decltype(&XML_ErrorString) ErrorString;
  decltype(&XML_GetCurrentLineNumber) GetCurrentLineNumber;
};

/// The library, loaded on the first call; null when it cannot be (why tells the reason).
const ExpatLibrary* expat_library(const char** why = nullptr);
