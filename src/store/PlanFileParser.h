#pragma once

#include "store/PlanFile.h"

// Every x86-64 processor has SSE2; RapidJSON then skips whitespace 16 bytes at a time, within
// the bounds of the input.
#if defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif

#include <QByteArrayView>
#include <rapidjson/document.h>
#include <variant>

namespace PlanFile {

// The JSON text of a plan file as a document, or why it is no JSON that the reader takes: not
// UTF-8, a NUL, nesting past 512 levels, a number no double holds.
std::variant<rapidjson::Document, DecodeError> parse(QByteArrayView bytes);

} // namespace PlanFile
